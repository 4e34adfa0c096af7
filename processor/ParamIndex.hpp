// The seven automatable parameters, shared by the processor and the editor.
#pragma once

#include <array>
#include <cstdint>

// Each index selects its row in kParamSpecs, and kParamCount, listed last, sizes that array, so
// the two must keep the same order.
enum ParamIndex : std::uint32_t {
    kParamIn = 0,
    kParamOut,
    kParamDrive,
    kParamMix,
    kParamDcFilter,
    kParamClipper,
    kParamSymmetry,
    kParamCount
};

// One row per parameter: display name, symbol and value range.
struct ParamSpec {
    const char* name;
    const char* symbol;
    bool isSwitch;   // boolean hint, kit's default 0..1 range
    float minimum;
    float maximum;
    float defaultValue;
};

// Rows are in ParamIndex order, and each default lies within its minimum..maximum.
inline constexpr std::array<ParamSpec, kParamCount> kParamSpecs = {{
    {"in", "_in", false, -20.0f, 6.0f, 0.0f},
    {"out", "_out", false, -30.0f, 6.0f, 0.0f},
    {"drive", "_drive", false, -20.0f, 20.0f, 0.0f},
    {"mix", "_mix", false, 0.0f, 1.0f, 1.0f},
    {"dc filter", "_dc_filter", true, 0.0f, 1.0f, 1.0f},
    {"clipper", "_clipper", true, 0.0f, 1.0f, 1.0f},
    {"symmetry", "_symmetry", true, 0.0f, 1.0f, 1.0f},
}};
