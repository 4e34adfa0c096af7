// What the kit is compiled with: identity, ports, states and switches. Both deliverables
// use these same values.
#pragma once

// No DISTRHO_PLUGIN_BRAND: the kit would put it in place of its own "DISTRHO" before the name
// in the editor window's class, "DISTRHO-skorvel lite". The maker is the processor's answer.
#define DISTRHO_PLUGIN_NAME "skorvel lite"
#define DISTRHO_PLUGIN_URI "urn:quillmoth:skorvellite"
#define DISTRHO_PLUGIN_CLAP_ID "quillmoth.skorvellite"

// Four-character codes, first character in the most significant byte.
#define DISTRHO_PLUGIN_UNIQUE_ID Skrv
#define DISTRHO_PLUGIN_BRAND_ID quIl

#define DISTRHO_PLUGIN_HAS_UI 1
#define DISTRHO_PLUGIN_IS_RT_SAFE 1
#define DISTRHO_PLUGIN_IS_SYNTH 0
#define DISTRHO_PLUGIN_NUM_INPUTS 2
#define DISTRHO_PLUGIN_NUM_OUTPUTS 2
#define DISTRHO_PLUGIN_WANT_LATENCY 0
#define DISTRHO_PLUGIN_WANT_MIDI_INPUT 0
#define DISTRHO_PLUGIN_WANT_MIDI_OUTPUT 0
#define DISTRHO_PLUGIN_WANT_PROGRAMS 0
#define DISTRHO_PLUGIN_WANT_STATE 1
#define DISTRHO_PLUGIN_WANT_FULL_STATE 1
#define DISTRHO_PLUGIN_WANT_TIMEPOS 0
#define DISTRHO_PLUGIN_WANT_DIRECT_ACCESS 1

#define DISTRHO_PLUGIN_CLAP_FEATURES "distortion", "stereo"
#define DISTRHO_PLUGIN_VST3_CATEGORIES "Fx|Distortion"

#define DISTRHO_UI_USE_NANOVG 1
#define DISTRHO_UI_USER_RESIZABLE 0
#define DISTRHO_UI_DEFAULT_WIDTH 500
#define DISTRHO_UI_DEFAULT_HEIGHT 530
