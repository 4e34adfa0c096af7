// A small CLAP host for the tests: loads the built module through clap_entry and drives one
// plug-in instance the way a host does, on the calling thread.
#pragma once

#include "clap/entry.h"
#include "clap/ext/audio-ports.h"
#include "clap/ext/gui.h"
#include "clap/ext/params.h"
#include "clap/ext/state.h"
#include "clap/ext/timer-support.h"
#include "clap/plugin-factory.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The one plug-in the module offers.
inline constexpr const char* kPluginId = "quillmoth.skorvellite";

class ClapModule {
public:
    explicit ClapModule(const std::string& path);
    ~ClapModule();
    ClapModule(const ClapModule&) = delete;
    ClapModule& operator=(const ClapModule&) = delete;

    const clap_plugin_factory_t& Factory() const { return *factory; }
    const clap_plugin_descriptor_t& Descriptor(uint32_t index = 0) const;

private:
    void* handle = nullptr;
    const clap_plugin_entry_t* entry = nullptr;
    const clap_plugin_factory_t* factory = nullptr;
};

struct ParamChange {
    uint32_t frame;
    clap_id id;
    double value;
};

// How a host's stream hands bytes over: at most this many per call (0 = no limit).
struct StreamPacing {
    uint64_t maxWrite = 0;
    uint64_t maxRead = 0;
    // What the read that gives the last bytes reports in place of their count, as a careless host's
    // stream may: more than was asked for, or a negative count. Unset: the count.
    std::function<int64_t(uint64_t asked)> lastReadReports = nullptr;
};

struct StereoSignal {
    std::vector<float> left;
    std::vector<float> right;

    explicit StereoSignal(size_t frames = 0) : left(frames), right(frames) {}
    size_t Frames() const { return left.size(); }
    bool operator==(const StereoSignal&) const = default;
};

enum class BufferLayout { Separate, InPlace };

// Input events of any kind, in the order a host hands them to process or params.flush.
class HostEvents {
public:
    HostEvents() = default;
    // Parameter values in the core event space.
    explicit HostEvents(const std::vector<ParamChange>& changes);
    HostEvents(const HostEvents&) = delete;
    HostEvents& operator=(const HostEvents&) = delete;

    HostEvents& Value(uint32_t frame, clap_id id, double value, uint16_t space = CLAP_CORE_EVENT_SPACE_ID,
                      void* cookie = nullptr);
    HostEvents& Modulation(uint32_t frame, clap_id id, double amount);
    HostEvents& Gesture(uint32_t frame, clap_id id, bool begin);
    HostEvents& Transport(uint32_t frame);
    // A note-on as a MIDI message, which the plug-in takes no notice of.
    HostEvents& Midi(uint32_t frame);
    // The last event's size field set to `size`, as a host that fills it wrongly.
    HostEvents& Resized(uint32_t size);
    // A gap in the list: get() gives null for it, as a careless host's list may.
    HostEvents& Null();

    const clap_input_events_t* List() const { return &list; }

private:
    union Event {
        clap_event_header_t header;
        clap_event_param_value_t value;
        clap_event_param_mod_t modulation;
        clap_event_param_gesture_t gesture;
        clap_event_transport_t transport;
        clap_event_midi_t midi;
    };
    Event& Add(uint32_t frame, uint16_t space, uint16_t type, uint32_t size);

    std::vector<std::optional<Event>> events;
    const clap_input_events_t list{this, Size, Get};
    static uint32_t Size(const clap_input_events_t* list);
    static const clap_event_header_t* Get(const clap_input_events_t* list, uint32_t index);
};

// A parameter value or gesture the plug-in reported in a block's output events.
struct OutputEvent {
    uint16_t type;  // CLAP_EVENT_PARAM_VALUE, _GESTURE_BEGIN or _GESTURE_END
    clap_id id;
    double value;   // for values only
};

// A host's audio ports in one direction: the channel buffers of each port, as many as it likes.
using PortBuffers = std::vector<std::vector<float*>>;

class ClapInstance {
public:
    ClapInstance(const ClapModule& module, const char* pluginId);
    ~ClapInstance();
    ClapInstance(const ClapInstance&) = delete;
    ClapInstance& operator=(const ClapInstance&) = delete;

    const clap_plugin_t& Plugin() const { return *plugin; }
    const clap_plugin_params_t& Params() const { return *params; }
    const clap_plugin_audio_ports_t& AudioPorts() const { return *audioPorts; }
    // Null when the module offers no editor.
    const clap_plugin_gui_t* Gui() const { return gui; }

    // The host's editor timer: runs every registered timer once. Tests call it every 16 ms.
    void RunTimers() const;
    size_t TimerCount() const { return timers.size(); }
    // The size the editor last asked the host for, 0 x 0 before any request.
    uint32_t RequestedWidth() const { return requestedWidth; }
    uint32_t RequestedHeight() const { return requestedHeight; }
    // What the host does with such a request before it grants it, such as resizing its window.
    std::function<void(uint32_t width, uint32_t height)> onResizeRequest;
    // Everything the plug-in reported since the last call.
    std::vector<OutputEvent> TakeOutputEvents() { return std::move(outputEvents); }
    // How often the plug-in told the host that its state changed (clap_host_state.mark_dirty).
    int DirtyMarks() const { return dirtyMarks; }
    // How often the plug-in asked the host to flush its parameters (clap_host_params.request_flush).
    int FlushRequests() const { return flushRequests; }

    bool Activate(double sampleRate, uint32_t maxFrames = 4096, uint32_t minFrames = 1);
    void Deactivate();
    // As a host that stops processing while the transport is stopped; the next block starts it again.
    void StopProcessing();

    // Processes one block; in and out may be the same buffers (in-place processing).
    clap_process_status Process(const float* const in[2], float* const out[2], uint32_t frames,
                                const std::vector<ParamChange>& changes = {});
    clap_process_status Process(const float* const in[2], float* const out[2], uint32_t frames,
                                const HostEvents& events);
    // One block with the host's own port layout: in and out may share buffers, and either may
    // have any number of ports and channels.
    clap_process_status ProcessPorts(const PortBuffers& in, const PortBuffers& out, uint32_t frames,
                                     const HostEvents& events);
    // params.flush, as a host calls it while the plug-in does not process.
    void Flush(const HostEvents& events);

    // Runs a whole signal through in consecutive blocks of nextBlock() frames (the last one
    // cut to what is left); the changes go with the first block.
    StereoSignal ProcessSignal(const StereoSignal& input, const std::function<uint32_t()>& nextBlock,
                               BufferLayout layout = BufferLayout::Separate,
                               const std::vector<ParamChange>& changes = {});

    double ParamValue(clap_id id) const;
    bool SaveState(std::vector<uint8_t>& data, StreamPacing pacing = {}) const;
    bool LoadState(const std::vector<uint8_t>& data, StreamPacing pacing = {}) const;

private:
    static const void* Extension(const clap_host_t* host, const char* id);
    static ClapInstance& Of(const clap_host_t* host) { return *static_cast<ClapInstance*>(host->host_data); }

    clap_host_t host{};
    clap_host_gui_t hostGui{};
    clap_host_timer_support_t hostTimers{};
    clap_host_state_t hostState{};
    clap_host_params_t hostParams{};
    int dirtyMarks = 0;
    int flushRequests = 0;
    std::vector<clap_id> timers;
    clap_id nextTimerId = 1;
    uint32_t requestedWidth = 0;
    uint32_t requestedHeight = 0;
    std::vector<OutputEvent> outputEvents;
    const clap_plugin_gui_t* gui = nullptr;
    const clap_plugin_timer_support_t* timerSupport = nullptr;
    const clap_plugin_t* plugin = nullptr;
    const clap_plugin_params_t* params = nullptr;
    const clap_plugin_audio_ports_t* audioPorts = nullptr;
    const clap_plugin_state_t* state = nullptr;
    bool active = false;
    bool processing = false;
    int64_t steadyTime = 0;
};
