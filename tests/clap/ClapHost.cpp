/*
 * Provides a minimal CLAP host for tests. ClapModule opens a shared library, initialises its
 * clap_entry with the path and gets the plug-in factory. ClapInstance creates one plug-in from
 * that factory and answers its extension queries with its own GUI, timer, state and parameter
 * tables, which count or record what the plug-in asks for. HostEvents builds the input event list
 * that process and flush read, and RecordOutputEvent appends parameter values and gestures emitted
 * in the core space. Process starts processing on first use and advances a steady time by each
 * block's frames. Activate and the destructor deactivate first, which stops processing before
 * deactivating.
 */
#include "ClapHost.hpp"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

// The restart, process and callback requests all come here and are ignored.
void HostRequest(const clap_host_t*) {}

// list->ctx must point to a vector of OutputEvent. Events of other spaces or types are dropped,
// but true is still returned, so the plug-in sees every push as accepted.
bool RecordOutputEvent(const clap_output_events_t* list, const clap_event_header_t* header)
{
    auto* recorded = static_cast<std::vector<OutputEvent>*>(list->ctx);
    if (header->space_id != CLAP_CORE_EVENT_SPACE_ID)
        return true;
    if (header->type == CLAP_EVENT_PARAM_VALUE) {
        const auto* event = reinterpret_cast<const clap_event_param_value_t*>(header);
        recorded->push_back({header->type, event->param_id, event->value});
    } else if (header->type == CLAP_EVENT_PARAM_GESTURE_BEGIN || header->type == CLAP_EVENT_PARAM_GESTURE_END) {
        const auto* event = reinterpret_cast<const clap_event_param_gesture_t*>(header);
        // A gesture carries no value, so 0.0 is recorded with its parameter id.
        recorded->push_back({header->type, event->param_id, 0.0});
    }
    return true;
}

struct ByteSink {
    std::vector<uint8_t>* data;
    uint64_t maxWrite;

    static int64_t Write(const clap_ostream_t* stream, const void* buffer, uint64_t size)
    {
        auto* self = static_cast<ByteSink*>(stream->ctx);
        // A maxWrite of zero means no cap. Otherwise each call takes at most maxWrite bytes and
        // returns that short count, so the plug-in must keep writing. For example, with a cap of
        // 3, a 10-byte write appends 3 bytes and returns 3.
        const uint64_t n = self->maxWrite ? std::min(size, self->maxWrite) : size;
        const auto* bytes = static_cast<const uint8_t*>(buffer);
        self->data->insert(self->data->end(), bytes, bytes + n);
        return static_cast<int64_t>(n);
    }
};

struct ByteSource {
    const std::vector<uint8_t>* data;
    const StreamPacing* pacing;
    size_t position = 0;

    static int64_t Read(const clap_istream_t* stream, void* buffer, uint64_t size)
    {
        auto* self = static_cast<ByteSource*>(stream->ctx);
        // This is what remains after the position. At the end it is 0, and the read returns 0 for
        // end of stream.
        uint64_t n = std::min<uint64_t>(size, self->data->size() - self->position);
        if (self->pacing->maxRead)
            n = std::min(n, self->pacing->maxRead);
        if (n == 0)
            return 0; // an empty vector's data() may be null, which memcpy must not get
        std::memcpy(buffer, self->data->data() + self->position, n);
        self->position += n;
        // Once a read reaches the last byte, lastReadReports, when set, decides what that read
        // returns. It gets the size that was asked for. The bytes are already copied and the
        // position advanced.
        if (self->position == self->data->size() && self->pacing->lastReadReports)
            return self->pacing->lastReadReports(size);
        return static_cast<int64_t>(n);
    }
};

// A value or modulation for the parameter as a whole, not for one note, port or channel.
template <typename ParamEvent>
void ForWholeParameter(ParamEvent& event, clap_id id)
{
    // In CLAP, -1 in these fields matches any note, port, channel or key.
    event.param_id = id;
    event.note_id = -1;
    event.port_index = -1;
    event.channel = -1;
    event.key = -1;
}

} // namespace

HostEvents::HostEvents(const std::vector<ParamChange>& changes)
{
    for (const ParamChange& change : changes)
        Value(change.frame, change.id, change.value);
}

HostEvents::Event& HostEvents::Add(uint32_t frame, uint16_t space, uint16_t type, uint32_t size)
{
    // emplace_back adds an empty optional and emplace fills it. The memset then zeroes the whole
    // Event, so any field a builder does not set, such as flags or a cookie, stays zero.
    Event& event = events.emplace_back().emplace();
    std::memset(&event, 0, sizeof(event));
    // Each builder passes the size of its own event type here. Resized can overwrite it later.
    event.header.size = size;
    event.header.time = frame;
    event.header.space_id = space;
    event.header.type = type;
    return event;
}

// The space and cookie are left as given, so a test can send a value outside the core space or
// check that a cookie comes back.
HostEvents& HostEvents::Value(uint32_t frame, clap_id id, double value, uint16_t space, void* cookie)
{
    clap_event_param_value_t& event = Add(frame, space, CLAP_EVENT_PARAM_VALUE, sizeof(clap_event_param_value_t)).value;
    ForWholeParameter(event, id);
    event.cookie = cookie;
    event.value = value;
    return *this;
}

HostEvents& HostEvents::Modulation(uint32_t frame, clap_id id, double amount)
{
    clap_event_param_mod_t& event =
        Add(frame, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_MOD, sizeof(clap_event_param_mod_t)).modulation;
    ForWholeParameter(event, id);
    event.amount = amount;
    return *this;
}

HostEvents& HostEvents::Gesture(uint32_t frame, clap_id id, bool begin)
{
    Add(frame, CLAP_CORE_EVENT_SPACE_ID, begin ? CLAP_EVENT_PARAM_GESTURE_BEGIN : CLAP_EVENT_PARAM_GESTURE_END,
        sizeof(clap_event_param_gesture_t))
        .gesture.param_id = id;
    return *this;
}

HostEvents& HostEvents::Transport(uint32_t frame)
{
    clap_event_transport_t& event =
        Add(frame, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_TRANSPORT, sizeof(clap_event_transport_t)).transport;
    // Only tempo and playing are flagged, so the plug-in should read no other transport field. All
    // other fields stay zero from Add.
    event.flags = CLAP_TRANSPORT_HAS_TEMPO | CLAP_TRANSPORT_IS_PLAYING;
    event.tempo = 120.0;
    return *this;
}

HostEvents& HostEvents::Midi(uint32_t frame)
{
    clap_event_midi_t& event = Add(frame, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_MIDI, sizeof(clap_event_midi_t)).midi;
    // This is a MIDI note-on with key 60 and velocity 100, a non-parameter event the plug-in must
    // skip.
    event.data[0] = 0x90;
    event.data[1] = 60;
    event.data[2] = 100;
    return *this;
}

HostEvents& HostEvents::Resized(uint32_t size)
{
    // Only the last event's header size changes, so a test can announce a size that differs from
    // its type's.
    events.back()->header.size = size;
    return *this;
}

HostEvents& HostEvents::Null()
{
    // This is an empty slot: Size counts it, but Get returns a null header for it.
    events.emplace_back();
    return *this;
}

uint32_t HostEvents::Size(const clap_input_events_t* list)
{
    return static_cast<uint32_t>(static_cast<const HostEvents*>(list->ctx)->events.size());
}

const clap_event_header_t* HostEvents::Get(const clap_input_events_t* list, uint32_t index)
{
    // at throws std::out_of_range for an index past the end, instead of reading beyond the list.
    const std::optional<Event>& event = static_cast<const HostEvents*>(list->ctx)->events.at(index);
    return event ? &event->header : nullptr;
}

ClapModule::ClapModule(const std::string& path)
{
    // RTLD_NOW resolves every symbol at load, so an unresolved one fails here. RTLD_LOCAL keeps
    // the module's symbols out of the global namespace.
    handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        throw std::runtime_error(std::string("dlopen failed: ") + dlerror());
    entry = static_cast<const clap_plugin_entry_t*>(dlsym(handle, "clap_entry"));
    if (entry == nullptr || !entry->init(path.c_str()))
        throw std::runtime_error("clap_entry missing or init failed");
    factory = static_cast<const clap_plugin_factory_t*>(entry->get_factory(CLAP_PLUGIN_FACTORY_ID));
    if (factory == nullptr)
        throw std::runtime_error("no plug-in factory");
}

ClapModule::~ClapModule()
{
    // deinit runs before dlclose, while the entry's code is still loaded.
    entry->deinit();
    dlclose(handle);
}

const clap_plugin_descriptor_t& ClapModule::Descriptor(uint32_t index) const
{
    const clap_plugin_descriptor_t* descriptor = factory->get_plugin_descriptor(factory, index);
    if (descriptor == nullptr)
        throw std::runtime_error("no descriptor");
    return *descriptor;
}

ClapInstance::ClapInstance(const ClapModule& module, const char* pluginId)
{
    // host_data holds this instance, and each static callback below finds its instance through it.
    host.clap_version = CLAP_VERSION;
    host.host_data = this;
    host.name = "skorvel test host";
    host.vendor = "quillmoth";
    host.url = "";
    host.version = "1";
    host.get_extension = Extension;
    host.request_restart = HostRequest;
    host.request_process = HostRequest;
    host.request_callback = HostRequest;


    hostGui.resize_hints_changed = [](const clap_host_t*) {};
    // The requested size is recorded and passed on to onResizeRequest if a test set one, and the
    // request is always granted.
    hostGui.request_resize = [](const clap_host_t* h, uint32_t width, uint32_t height) {
        Of(h).requestedWidth = width;
        Of(h).requestedHeight = height;
        if (Of(h).onResizeRequest)
            Of(h).onResizeRequest(width, height);
        return true;
    };
    hostGui.request_show = [](const clap_host_t*) { return true; };
    hostGui.request_hide = [](const clap_host_t*) { return true; };
    hostGui.closed = [](const clap_host_t*, bool) {};
    // Ids come from nextTimerId in turn. The period is ignored, because RunTimers fires every
    // registered timer once per call.
    hostTimers.register_timer = [](const clap_host_t* h, uint32_t, clap_id* id) {
        *id = Of(h).nextTimerId++;
        Of(h).timers.push_back(*id);
        return true;
    };
    hostTimers.unregister_timer = [](const clap_host_t* h, clap_id id) {
        // Succeeds only when exactly one timer with this id was registered. Unknown ids return
        // false.
        return std::erase(Of(h).timers, id) == 1;
    };
    // These count how often the plug-in marked its state dirty or asked for a parameter flush, so
    // tests can check the counts.
    hostState.mark_dirty = [](const clap_host_t* h) { ++Of(h).dirtyMarks; };
    hostParams.rescan = [](const clap_host_t*, clap_param_rescan_flags) {};
    hostParams.clear = [](const clap_host_t*, clap_id, clap_param_clear_flags) {};
    hostParams.request_flush = [](const clap_host_t* h) { ++Of(h).flushRequests; };

    // The host struct and all its extension tables are filled in before this call, because the
    // plug-in may query them during create_plugin or init.
    plugin = module.Factory().create_plugin(&module.Factory(), &host, pluginId);
    if (plugin == nullptr || !plugin->init(plugin))
        throw std::runtime_error("create_plugin or init failed");
    params = static_cast<const clap_plugin_params_t*>(plugin->get_extension(plugin, CLAP_EXT_PARAMS));
    audioPorts = static_cast<const clap_plugin_audio_ports_t*>(
        plugin->get_extension(plugin, CLAP_EXT_AUDIO_PORTS));
    state = static_cast<const clap_plugin_state_t*>(plugin->get_extension(plugin, CLAP_EXT_STATE));
    // Params, audio ports and state are required. GUI and timer support may stay null.
    if (params == nullptr || audioPorts == nullptr || state == nullptr)
        throw std::runtime_error("missing params, audio-ports or state extension");
    gui = static_cast<const clap_plugin_gui_t*>(plugin->get_extension(plugin, CLAP_EXT_GUI));
    timerSupport = static_cast<const clap_plugin_timer_support_t*>(
        plugin->get_extension(plugin, CLAP_EXT_TIMER_SUPPORT));
}

const void* ClapInstance::Extension(const clap_host_t* host, const char* id)
{
    // Only these four extensions are offered. Any other id gets null.
    if (std::strcmp(id, CLAP_EXT_GUI) == 0)
        return &Of(host).hostGui;
    if (std::strcmp(id, CLAP_EXT_TIMER_SUPPORT) == 0)
        return &Of(host).hostTimers;
    if (std::strcmp(id, CLAP_EXT_STATE) == 0)
        return &Of(host).hostState;
    if (std::strcmp(id, CLAP_EXT_PARAMS) == 0)
        return &Of(host).hostParams;
    return nullptr;
}

void ClapInstance::RunTimers() const
{
    // A timer callback may unregister timers; run over a copy.
    const std::vector<clap_id> due = timers;
    // This needs the timer-support extension, which is null when the plug-in lacks it.
    for (clap_id id : due)
        timerSupport->on_timer(plugin, id);
}

ClapInstance::~ClapInstance()
{
    // Deactivation, and before it stop_processing, comes before destroy, as the CLAP lifecycle
    // requires.
    Deactivate();
    plugin->destroy(plugin);
}

bool ClapInstance::Activate(double sampleRate, uint32_t maxFrames, uint32_t minFrames)
{
    // CLAP forbids activating an active plug-in, so any earlier activation is undone first. Note
    // that CLAP takes the minimum before the maximum, the reverse of this method's parameters.
    Deactivate();
    active = plugin->activate(plugin, sampleRate, minFrames, maxFrames);
    return active;
}

void ClapInstance::StopProcessing()
{
    // stop_processing is called only if start_processing succeeded, and each call is paired with
    // one.
    if (processing)
        plugin->stop_processing(plugin);
    processing = false;
}

void ClapInstance::Deactivate()
{
    StopProcessing();
    if (active)
        plugin->deactivate(plugin);
    active = false;
}

clap_process_status ClapInstance::Process(const float* const in[2], float* const out[2], uint32_t frames,
                                          const std::vector<ParamChange>& changes)
{
    return Process(in, out, frames, HostEvents(changes));
}

void ClapInstance::Flush(const HostEvents& events)
{
    // The output list is built on each call, but it always appends to the same outputEvents
    // vector, so events from earlier calls stay.
    const clap_output_events_t outEvents{&outputEvents, RecordOutputEvent};
    params->flush(plugin, events.List(), &outEvents);
}

clap_process_status ClapInstance::Process(const float* const in[2], float* const out[2], uint32_t frames,
                                          const HostEvents& events)
{
    // The plug-in only reads the input, whatever the buffer type says.
    return ProcessPorts({{const_cast<float*>(in[0]), const_cast<float*>(in[1])}}, {{out[0], out[1]}}, frames, events);
}

clap_process_status ClapInstance::ProcessPorts(const PortBuffers& in, const PortBuffers& out, uint32_t frames,
                                               const HostEvents& events)
{
    // Processing starts lazily with the first block after activation. If start_processing fails,
    // the flag stays false and the next call tries again.
    if (!processing)
        processing = plugin->start_processing(plugin);

    const clap_output_events_t outEvents{&outputEvents, RecordOutputEvent};

    auto buffers = [](const PortBuffers& ports) {
        std::vector<clap_audio_buffer_t> result(ports.size());
        for (size_t i = 0; i < ports.size(); ++i) {
            // data32 points into the caller's port arrays, which stay alive for the whole process
            // call.
            result[i].data32 = const_cast<float**>(ports[i].data());
            result[i].channel_count = static_cast<uint32_t>(ports[i].size());
        }
        return result;
    };
    const std::vector<clap_audio_buffer_t> inBuffers = buffers(in);
    std::vector<clap_audio_buffer_t> outBuffers = buffers(out);

    // Zero-initialised, so no transport is given and the constant masks and latency fields are
    // zero.
    clap_process_t process{};
    process.steady_time = steadyTime;
    process.frames_count = frames;
    process.audio_inputs = inBuffers.data();
    process.audio_outputs = outBuffers.data();
    process.audio_inputs_count = static_cast<uint32_t>(inBuffers.size());
    process.audio_outputs_count = static_cast<uint32_t>(outBuffers.size());
    process.in_events = events.List();
    process.out_events = &outEvents;
    // The block gets the steady time from before its own frames. For example, after blocks of 64
    // and 36 frames, the next block sees 100 more than the first did.
    steadyTime += frames;
    return plugin->process(plugin, &process);
}

StereoSignal ClapInstance::ProcessSignal(const StereoSignal& input, const std::function<uint32_t()>& nextBlock,
                                         BufferLayout layout, const std::vector<ParamChange>& changes)
{
    StereoSignal output(input.Frames());
    // In place, the plug-in reads and writes the same memory: start it off as the input.
    std::vector<float> inLeft = input.left;
    std::vector<float> inRight = input.right;
    // In place, the plug-in's output pointers are the input copies, so every block writes over the
    // frames it just read.
    float* outLeft = layout == BufferLayout::InPlace ? inLeft.data() : output.left.data();
    float* outRight = layout == BufferLayout::InPlace ? inRight.data() : output.right.data();

    for (size_t done = 0; done < input.Frames();) {
        // Each block is as long as nextBlock asks, capped at what is left. For example, 100 frames
        // with nextBlock returning 64 give blocks of 64 and 36.
        const auto frames = static_cast<uint32_t>(std::min<size_t>(nextBlock(), input.Frames() - done));
        // A zero-length block would never advance done, so it is refused.
        if (frames == 0)
            throw std::invalid_argument("empty block");
        const float* in[2] = {inLeft.data() + done, inRight.data() + done};
        float* const out[2] = {outLeft + done, outRight + done};
        // The changes go only with the first block, with frames counted from the start of the
        // signal.
        if (Process(in, out, frames, done == 0 ? changes : std::vector<ParamChange>{}) == CLAP_PROCESS_ERROR)
            throw std::runtime_error("process failed");
        done += frames;
    }
    // The in-place result lives in the input copies, so they become the output.
    if (layout == BufferLayout::InPlace) {
        output.left = std::move(inLeft);
        output.right = std::move(inRight);
    }
    return output;
}

double ClapInstance::ParamValue(clap_id id) const
{
    double value = 0.0;
    // A failed query throws, rather than returning the 0.0 the value starts as.
    if (!params->get_value(plugin, id, &value))
        throw std::runtime_error("get_value failed");
    return value;
}

bool ClapInstance::SaveState(std::vector<uint8_t>& data, StreamPacing pacing) const
{
    // The vector is emptied first, so it holds exactly the bytes of this save.
    data.clear();
    ByteSink sink{&data, pacing.maxWrite};
    const clap_ostream_t stream{&sink, ByteSink::Write};
    return state->save(plugin, &stream);
}

bool ClapInstance::LoadState(const std::vector<uint8_t>& data, StreamPacing pacing) const
{
    // Each load reads from the first byte. The source points at the local copy of pacing, which
    // lives as long as this call.
    ByteSource source{&data, &pacing};
    const clap_istream_t stream{&source, ByteSource::Read};
    return state->load(plugin, &stream);
}
