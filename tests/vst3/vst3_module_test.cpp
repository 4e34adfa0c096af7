// What a VST3 host sees of the built module: its entry points and class description, buses
// and parameters, audio at two sample rates, parameter changes reaching the sound, values and
// defaults coming back whole through the normalised form, and the saved state coming back byte
// for byte through streams that move it in pieces.
#include "CapturedOutput.hpp"
#include "Check.hpp"
#include "ComponentHandler.hpp"
#include "HostApplication.hpp"
#include "HostObject.hpp"
#include "MemoryStream.hpp"
#include "ParamChanges.hpp"
#include "StateText.hpp"
#include "StereoGain.hpp"
#include "Utf16.hpp"
#include "Vst3Module.hpp"
#include "Vst3Plugin.hpp"

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int32_t kBlockFrames = 512;

// "out" at -6 dB on its -30..6 dB range.
constexpr double kOutMinus6Normalised = 24.0 / 36.0;
const double kMinus6DbGain = std::pow(10.0, -6.0 / 20.0);

// The seven parameters as a host sees them.
struct Parameter {
    const char* title;
    const char* symbol;
    double minimum, maximum, defaultValue;
    int32_t steps;

    double Normalised(double plain) const { return (plain - minimum) / (maximum - minimum); }
};
constexpr Parameter kParameters[] = {
    {"in", "_in", -20, 6, 0, 0},
    {"out", "_out", -30, 6, 0, 0},
    {"drive", "_drive", -20, 20, 0, 0},
    {"mix", "_mix", 0, 1, 1, 0},
    {"dc filter", "_dc_filter", 0, 1, 1, 1},
    {"clipper", "_clipper", 0, 1, 1, 1},
    {"symmetry", "_symmetry", 0, 1, 1, 1},
};

const Parameter& ParameterTitled(const std::string& title)
{
    for (const Parameter& p : kParameters)
        if (title == p.title)
            return p;
    throw std::runtime_error("no parameter titled \"" + title + "\"");
}

// How close a value has to come back through the host's normalised form: far below what a
// host shows, and below what single precision keeps of a normalised value.
constexpr double kWhole = 1e-9;

// The four 32-bit words of a class id, each shown as its four characters when it has them.
std::string ClassIdWords(const v3_tuid id)
{
    std::string words;
    for (int w = 0; w < 4; ++w) {
        uint32_t word = 0;
        std::memcpy(&word, id + 4 * w, sizeof(word));
        std::string chars;
        for (int shift = 24; shift >= 0; shift -= 8)
            chars += static_cast<char>((word >> shift) & 0xff);
        const bool printable = std::all_of(chars.begin(), chars.end(),
                                           [](char c) { return std::isprint(static_cast<unsigned char>(c)); });
        if (w > 0)
            words += '|';
        if (printable) {
            words += '\'';
            words += chars;
            words += '\'';
        } else {
            char hex[16];
            std::snprintf(hex, sizeof(hex), "0x%08x", static_cast<unsigned>(word));
            words += hex;
        }
    }
    return words;
}

template <std::size_t N>
std::string Text(const char (&text)[N])
{
    return std::string(text, strnlen(text, N));
}

template <std::size_t N>
std::string Text(const int16_t (&text)[N])
{
    return Narrow(text, N);
}

// Everything the second and third factory versions tell of a class, in one line.
template <typename ClassInfo>
std::string Describe(const ClassInfo& info)
{
    return "id " + ClassIdWords(info.class_id) + ", category " + Text(info.category) + ", name "
           + Text(info.name) + ", vendor " + Text(info.vendor) + ", version " + Text(info.version)
           + ", sub-categories " + Text(info.sub_categories);
}

template <typename Factory>
Factory** AskFactory(v3_plugin_factory** factory, const v3_tuid iid)
{
    Factory** asked = nullptr;
    REQUIRE(v3_cpp_obj_query_interface(factory, iid, &asked) == V3_OK && asked != nullptr);
    return asked;
}

struct StereoBlock {
    std::vector<float> in[2]{std::vector<float>(kBlockFrames), std::vector<float>(kBlockFrames)};
    std::vector<float> out[2]{std::vector<float>(kBlockFrames), std::vector<float>(kBlockFrames)};
    const float* inputs[2] = {in[0].data(), in[1].data()};
    float* outputs[2] = {out[0].data(), out[1].data()};

    // The next block of a sine in each channel, 440 Hz left and 660 Hz right, at -6 dBFS.
    void NextSine(double sampleRate)
    {
        for (int32_t n = 0; n < kBlockFrames; ++n, ++frame) {
            const double t = static_cast<double>(frame) / sampleRate;
            in[0][static_cast<std::size_t>(n)] = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * 440.0 * t));
            in[1][static_cast<std::size_t>(n)] = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * 660.0 * t));
        }
        for (auto& channel : out)
            std::fill(channel.begin(), channel.end(), NAN);
    }

    bool OutputIsFinite() const
    {
        for (const auto& channel : out)
            if (!std::all_of(channel.begin(), channel.end(), [](float s) { return std::isfinite(s); }))
                return false;
        return true;
    }

    float OutputPeak() const
    {
        float peak = 0.0f;
        for (const auto& channel : out)
            for (float s : channel)
                peak = std::max(peak, std::fabs(s));
        return peak;
    }

    bool OutputIsInputTimes(double gain) const { return ::OutputIsInputTimes(in, out, gain); }

    int64_t frame = 0;
};

// Dry signal only, no clipper, output at -6 dB: what is left is the output gain alone.
void AddDryAtMinus6Db(ParamChanges& changes, const Vst3Plugin& plugin)
{
    changes.Add(plugin.ParamId("mix"), 0, 0.0);
    changes.Add(plugin.ParamId("clipper"), 0, 0.0);
    changes.Add(plugin.ParamId("out"), 0, kOutMinus6Normalised);
}

// Starts the plug-in, sets it dry at -6 dB (and "in" when given) in a block, and saves.
std::vector<char> StateOfDryPlugin(Vst3Plugin& plugin, StereoBlock& block, double inNormalised = -1.0)
{
    REQUIRE(plugin.Start(48000.0, kBlockFrames));
    block.NextSine(48000.0);
    ParamChanges changes;
    AddDryAtMinus6Db(changes, plugin);
    if (inNormalised >= 0.0)
        changes.Add(plugin.ParamId("in"), 0, inNormalised);
    REQUIRE(plugin.Process(block.inputs, block.outputs, kBlockFrames, &changes) == V3_OK);
    MemoryStream saved;
    REQUIRE(plugin.SaveState(saved) == V3_OK);
    return saved.Bytes();
}

// A theme text several times the kit's read buffer, with characters beyond ASCII.
std::string LongThemeText()
{
    std::string text = "{\"note\":\"";
    while (text.size() < 4000)
        text += "skorvel lite \xc3\xa9\xe2\x9c\x93 ";
    return text + "\"}";
}

bool Contains(const std::vector<char>& bytes, const std::string& text)
{
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

// The host's application object as a scanner hands it to the factory, counting the references the
// plug-in takes with ref and gives back with unref.
class CountedHostApplication {
public:
    v3_funknown** Context() { return reinterpret_cast<v3_funknown**>(object_.Handle()); }
    int Held() const { return held_; }

private:
    using Object = HostObject<v3_host_application, CountedHostApplication>;
    static uint32_t V3_API Ref(void* self) { return static_cast<uint32_t>(++Object::From(self).held_); }
    static uint32_t V3_API Unref(void* self) { return static_cast<uint32_t>(--Object::From(self).held_); }
    static v3_result V3_API GetName(void*, v3_str_128) { return Result(V3_NOT_IMPLEMENTED); }
    static v3_result V3_API CreateInstance(void*, v3_tuid, v3_tuid, void** object)
    {
        *object = nullptr;
        return Result(V3_NO_INTERFACE);
    }
    inline static const Object::Table kTable = {{Object::kUnknown.query_interface, Ref, Unref},
                                                {GetName, CreateInstance}};

    Object object_{kTable, *this, v3_host_application_iid};
    int held_ = 0;
};

// ---------------------------------------------------------------------------------------------

void EntryFactoryAndClassInfo(const std::string& path)
{
    Vst3Module module(path);
    v3_plugin_factory** factory = module.Factory();

    v3_factory_info factoryInfo{};
    REQUIRE(v3_cpp_obj(factory)->get_factory_info(factory, &factoryInfo) == V3_OK);
    CHECK_EQ(Text(factoryInfo.vendor), "quillmoth");
    REQUIRE(v3_cpp_obj(factory)->num_classes(factory) == 1);

    const std::string classId = "'DPF '|'clas'|'Skrv'|'quIl'";
    v3_class_info info{};
    REQUIRE(v3_cpp_obj(factory)->get_class_info(factory, 0, &info) == V3_OK);
    CHECK_EQ(ClassIdWords(info.class_id), classId);
    CHECK_EQ(Text(info.name), "skorvel lite");
    CHECK_EQ(Text(info.category), "Audio Module Class");

    const std::string expected = "id " + classId
                                 + ", category Audio Module Class, name skorvel lite, vendor quillmoth,"
                                   " version 0.0.1, sub-categories Fx|Distortion";
    auto** factory2 = AskFactory<v3_plugin_factory_2>(factory, v3_plugin_factory_2_iid);
    v3_class_info_2 info2{};
    CHECK(v3_cpp_obj(factory2)->get_class_info_2(factory2, 0, &info2) == V3_OK);
    CHECK_EQ(Describe(info2), expected);
    v3_cpp_obj_unref(factory2);

    auto** factory3 = AskFactory<v3_plugin_factory_3>(factory, v3_plugin_factory_3_iid);
    v3_class_info_3 info3{};
    CHECK(v3_cpp_obj(factory3)->get_class_info_utf16(factory3, 0, &info3) == V3_OK);
    CHECK_EQ(Describe(info3), expected);
    v3_cpp_obj_unref(factory3);

    CHECK(module.Exit());
}

void StereoBusesAndTheSevenParameters(const std::string& path)
{
    Vst3Module module(path);
    Vst3Plugin plugin(module);

    auto* component = v3_cpp_obj(plugin.Component());
    for (const int32_t direction : {V3_INPUT, V3_OUTPUT}) {
        const check::Scope scope(v3_bus_direction_str(direction));
        CHECK_EQ(component->get_bus_count(plugin.Component(), V3_EVENT, direction), 0);
        REQUIRE(component->get_bus_count(plugin.Component(), V3_AUDIO, direction) == 1);
        v3_bus_info bus{};
        REQUIRE(component->get_bus_info(plugin.Component(), V3_AUDIO, direction, 0, &bus) == V3_OK);
        CHECK_EQ(bus.channel_count, 2);
        CHECK_EQ(bus.bus_type, static_cast<int32_t>(V3_MAIN));
    }

    auto* controller = v3_cpp_obj(plugin.Controller());
    for (const Parameter& p : kParameters) {
        const check::Scope scope(std::string("parameter ") + p.title);
        const v3_param_info info = plugin.ParamInfo(p.title);
        // A host shows the default through the plain value, so it has to come back whole.
        const double defaultNormalised = p.Normalised(p.defaultValue);
        CHECK(std::fabs(info.default_normalised_value - defaultNormalised) < kWhole);
        CHECK(std::fabs(controller->normalised_parameter_to_plain(plugin.Controller(), info.param_id,
                                                                  info.default_normalised_value)
                        - p.defaultValue)
              < kWhole);
        CHECK(std::fabs(controller->get_parameter_normalised(plugin.Controller(), info.param_id)
                        - defaultNormalised) < kWhole);
        CHECK_EQ(info.step_count, p.steps);
        CHECK_EQ(info.flags, static_cast<int32_t>(V3_PARAM_CAN_AUTOMATE));
        CHECK_EQ(controller->normalised_parameter_to_plain(plugin.Controller(), info.param_id, 0.0), p.minimum);
        CHECK_EQ(controller->normalised_parameter_to_plain(plugin.Controller(), info.param_id, 1.0), p.maximum);
    }
}

void ProcessesAndParameterChangesReachTheSound(const std::string& path)
{
    Vst3Module module(path);
    for (const double sampleRate : {44100.0, 48000.0}) {
        const check::Scope scope("at " + std::to_string(static_cast<int>(sampleRate)) + " Hz");
        Vst3Plugin plugin(module);
        REQUIRE(plugin.Start(sampleRate, kBlockFrames));

        StereoBlock block;
        float peak = 0.0f;
        for (int i = 0; i < 8; ++i) {
            block.NextSine(sampleRate);
            REQUIRE(plugin.Process(block.inputs, block.outputs, kBlockFrames) == V3_OK);
            REQUIRE(block.OutputIsFinite());
            peak = std::max(peak, block.OutputPeak());
        }
        // The default curve lets the sine through.
        CHECK(peak > 0.25f);

        ParamChanges changes;
        AddDryAtMinus6Db(changes, plugin);
        block.NextSine(sampleRate);
        REQUIRE(plugin.Process(block.inputs, block.outputs, kBlockFrames, &changes) == V3_OK);
        CHECK(block.OutputIsInputTimes(kMinus6DbGain));

        CHECK(plugin.Close());
    }
}

void StateRoundTripsThroughStreamsInPieces(const std::string& path)
{
    Vst3Module module(path);
    const std::string theme = LongThemeText();

    std::vector<char> saved;
    {
        Vst3Plugin source(module);
        StereoBlock block;
        const std::vector<char> first = StateOfDryPlugin(source, block);
        MemoryStream withTheme({}, WithStateText(first, "theme", theme));
        REQUIRE(source.LoadState(withTheme) == V3_OK);
        MemoryStream whole;
        REQUIRE(source.SaveState(whole) == V3_OK);
        saved = whole.Bytes();
        REQUIRE(Contains(saved, theme));

        struct Pacing {
            const char* name;
            std::vector<int32_t> pieces;
        };
        const Pacing pacings[] = {
            {"whole", {}},
            {"17 bytes at a time", {17}},
            {"uneven pieces", {1, 300, 17, 2, 64}},
        };
        for (const Pacing& pacing : pacings) {
            const check::Scope scope(std::string("stream giving and taking ") + pacing.name);

            MemoryStream written(pacing.pieces);
            CHECK(source.SaveState(written) == V3_OK);
            CHECK(written.Bytes() == saved);

            ComponentHandler handler;
            Vst3Plugin restored(module);
            v3_cpp_obj(restored.Controller())->set_component_handler(restored.Controller(), handler.Handle());
            MemoryStream read(pacing.pieces, saved);
            CHECK(restored.LoadState(read) == V3_OK);
            CHECK(handler.RestartFlags() & V3_RESTART_PARAM_VALUES_CHANGED);

            MemoryStream again;
            CHECK(restored.SaveState(again) == V3_OK);
            CHECK(again.Bytes() == saved);

            // The restored parameters reach the sound without any change from the host.
            REQUIRE(restored.Start(48000.0, kBlockFrames));
            block.NextSine(48000.0);
            REQUIRE(restored.Process(block.inputs, block.outputs, kBlockFrames) == V3_OK);
            CHECK(block.OutputIsInputTimes(kMinus6DbGain));
        }
    }
}

// NaN from the host, by automation, by the controller or in a saved project (which is refused
// whole), keeps the value before it: the dry signal stays at -6 dB. The kit takes normalised
// infinities as the ends of the range, so those give finite values anyway.
void NonFiniteValuesKeepThePreviousOne(const std::string& path)
{
    Vst3Module module(path);
    Vst3Plugin plugin(module);
    StereoBlock block;
    const std::vector<char> saved = StateOfDryPlugin(plugin, block);
    const v3_param_id out = plugin.ParamId("out");
    const v3_param_id mix = plugin.ParamId("mix");
    auto nextBlock = [&](ParamChanges* changes) {
        block.NextSine(48000.0);
        REQUIRE(plugin.Process(block.inputs, block.outputs, kBlockFrames, changes) == V3_OK);
    };
    {
        const check::Scope scope("automation");
        ParamChanges changes;
        changes.Add(out, 0, NAN);
        changes.Add(mix, 0, NAN);
        nextBlock(&changes);
        CHECK(block.OutputIsInputTimes(kMinus6DbGain));
    }
    {
        const check::Scope scope("controller");
        for (const v3_param_id id : {out, mix})
            v3_cpp_obj(plugin.Controller())->set_parameter_normalised(plugin.Controller(), id, NAN);
        nextBlock(nullptr);
        CHECK(block.OutputIsInputTimes(kMinus6DbGain));
    }
    {
        const check::Scope scope("saved project");
        MemoryStream read({}, WithStateText(WithStateText(saved, "_out", "nan"), "_mix", "nan"));
        CHECK(plugin.LoadState(read) != V3_OK);
        nextBlock(nullptr);
        CHECK(block.OutputIsInputTimes(kMinus6DbGain));
    }
    {
        const check::Scope scope("automation with infinities");
        ParamChanges changes;
        changes.Add(plugin.ParamId("in"), 0, INFINITY);
        changes.Add(plugin.ParamId("drive"), 0, -INFINITY);
        nextBlock(&changes);
        CHECK(block.OutputIsFinite());
    }
}

// A value a host sets, by the controller or by automation, comes back whole wherever the host
// reads it: its normalised value, the plain value it shows, the value the processor saves, the
// value restored from that save. The values are ones single precision holds exactly, as the
// processor keeps its parameters in single precision.
void HostValuesComeBackWhole(const std::string& path)
{
    struct Value {
        const char* title;
        double plain;
    };
    const Value values[] = {{"in", -6},    {"in", -12.5},    {"in", 3},      {"out", -6},   {"out", -24.75},
                            {"out", 4.5},  {"drive", -6},    {"drive", 13.25}, {"mix", 0.25}, {"mix", 0.75}};
    Vst3Module module(path);
    for (const Value& v : values) {
        const Parameter& parameter = ParameterTitled(v.title);
        const double normalised = parameter.Normalised(v.plain);
        for (const bool byAutomation : {false, true}) {
            const check::Scope scope(std::string(v.title) + " set to " + std::to_string(v.plain)
                                     + (byAutomation ? " by automation" : " on the controller"));
            Vst3Plugin plugin(module);
            REQUIRE(plugin.Start(48000.0, kBlockFrames));
            const v3_param_id id = plugin.ParamId(v.title);
            auto* ctrl = v3_cpp_obj(plugin.Controller());
            CHECK(std::fabs(ctrl->plain_parameter_to_normalised(plugin.Controller(), id, v.plain) - normalised)
                  < kWhole);
            std::vector<int16_t> typed = Widen(std::to_string(v.plain));
            double fromText = -1.0;
            CHECK(ctrl->get_parameter_value_for_string(plugin.Controller(), id, typed.data(), &fromText) == V3_OK);
            CHECK(std::fabs(fromText - normalised) < kWhole);

            if (byAutomation) {
                ParamChanges changes;
                changes.Add(id, 0, normalised);
                StereoBlock block;
                block.NextSine(48000.0);
                REQUIRE(plugin.Process(block.inputs, block.outputs, kBlockFrames, &changes) == V3_OK);
            } else {
                REQUIRE(ctrl->set_parameter_normalised(plugin.Controller(), id, normalised) == V3_OK);
            }
            const double readBack = ctrl->get_parameter_normalised(plugin.Controller(), id);
            CHECK(std::fabs(readBack - normalised) < kWhole);
            CHECK(std::fabs(ctrl->normalised_parameter_to_plain(plugin.Controller(), id, readBack) - v.plain)
                  < kWhole);

            MemoryStream saved;
            REQUIRE(plugin.SaveState(saved) == V3_OK);
            CHECK(std::fabs(std::atof(StateTextOf(saved.Bytes(), parameter.symbol).c_str()) - v.plain) < kWhole);
            Vst3Plugin restored(module);
            MemoryStream read({}, saved.Bytes());
            REQUIRE(restored.LoadState(read) == V3_OK);
            CHECK(std::fabs(v3_cpp_obj(restored.Controller())->get_parameter_normalised(restored.Controller(), id)
                            - normalised)
                  < kWhole);
        }
    }
}

// A scanner may let the component go while it still holds the audio processor or the edit
// controller, and release those later. In any order nothing is printed, and the instance goes with
// the last reference: it gives back what it held of the host's application object.
void ScannersReleaseInAnyOrderQuietly(const std::string& path)
{
    enum Interface { kComponent, kProcessor, kController };
    const char* const names[] = {"component", "processor", "controller"};
    std::vector<Interface> order = {kComponent, kProcessor, kController};
    CountedHostApplication counted;
    HostApplication initializing;
    Vst3Module module(path);
    v3_plugin_factory** factory = module.Factory();
    auto** factory3 = AskFactory<v3_plugin_factory_3>(factory, v3_plugin_factory_3_iid);
    REQUIRE(v3_cpp_obj(factory3)->set_host_context(factory3, counted.Context()) == V3_OK);
    v3_cpp_obj_unref(factory3);
    const int heldByTheFactory = counted.Held();
    v3_class_info info{};
    REQUIRE(v3_cpp_obj(factory)->get_class_info(factory, 0, &info) == V3_OK);

    do {
        std::string name = "released in the order";
        for (const Interface i : order)
            name += std::string(" ") + names[i];
        const check::Scope scope(name);

        void* instance = nullptr;
        REQUIRE(v3_cpp_obj(factory)->create_instance(factory, info.class_id, v3_component_iid, &instance) == V3_OK);
        auto** component = static_cast<v3_component**>(instance);
        REQUIRE(v3_cpp_obj_initialize(component, initializing.Context()) == V3_OK);
        v3_audio_processor** processor = nullptr;
        v3_edit_controller** controller = nullptr;
        REQUIRE(v3_cpp_obj_query_interface(component, v3_audio_processor_iid, &processor) == V3_OK);
        REQUIRE(v3_cpp_obj_query_interface(component, v3_edit_controller_iid, &controller) == V3_OK);
        void* const held[] = {component, processor, controller};
        CapturedOutput output("vst3_module_output.txt");
        const int32_t buses = v3_cpp_obj(component)->get_bus_count(component, V3_AUDIO, V3_INPUT);
        v3_cpp_obj_terminate(component);
        for (const Interface i : order)
            v3_cpp_obj_unref(static_cast<v3_funknown**>(held[i]));
        const std::string printed = output.Take();
        CHECK_EQ(buses, 1);
        CHECK_EQ(printed, "");
        CHECK_EQ(counted.Held(), heldByTheFactory);
    } while (std::next_permutation(order.begin(), order.end()));
}

// can_process_sample_size tells hosts that the plug-in takes 32-bit samples only. A host that sends
// a block of 64-bit samples anyway is refused without a message from the audio thread and without
// a sample of its buffers written, and the next 32-bit block plays.
void ABlockOf64BitSamplesIsRefusedQuietly(const std::string& path)
{
    Vst3Module module(path);
    Vst3Plugin plugin(module);
    REQUIRE(plugin.Start(48000.0, kBlockFrames));
    auto* proc = v3_cpp_obj(plugin.Processor());
    CHECK(proc->can_process_sample_size(plugin.Processor(), V3_SAMPLE_64) != V3_OK);

    std::vector<double> samples[4];
    double* channels[4];
    for (int ch = 0; ch < 4; ++ch) {
        samples[ch].assign(kBlockFrames, ch < 2 ? 0.25 : NAN);
        channels[ch] = samples[ch].data();
    }
    CapturedOutput output("vst3_module_output.txt");
    const v3_result result = plugin.ProcessDoubles(channels, channels + 2, kBlockFrames);
    const std::string printed = output.Take();
    CHECK(result != V3_OK);
    CHECK_EQ(printed, "");
    CHECK(std::all_of(samples[2].begin(), samples[2].end(), [](double s) { return std::isnan(s); }));
    CHECK(std::all_of(samples[3].begin(), samples[3].end(), [](double s) { return std::isnan(s); }));

    StereoBlock block;
    block.NextSine(48000.0);
    CHECK(plugin.Process(block.inputs, block.outputs, kBlockFrames) == V3_OK);
    CHECK(block.OutputIsFinite());
}

#ifndef _WIN32
// Hosts may run with a decimal comma; saved numbers are in the C locale whatever the host's.
void StateRestoresUnderADecimalCommaLocale(const std::string& path)
{
    Vst3Module module(path);
    Vst3Plugin source(module);
    StereoBlock block;
    const std::vector<char> saved = StateOfDryPlugin(source, block, 16.5 / 26.0); // in at -3.5 dB

    REQUIRE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr);
    Vst3Plugin restored(module);
    MemoryStream read({}, saved);
    const bool loaded = restored.LoadState(read) == V3_OK;
    std::setlocale(LC_NUMERIC, "C");
    CHECK(loaded);
    REQUIRE(restored.Start(48000.0, kBlockFrames));
    block.NextSine(48000.0);
    REQUIRE(restored.Process(block.inputs, block.outputs, kBlockFrames) == V3_OK);
    CHECK(block.OutputIsInputTimes(std::pow(10.0, -3.5 / 20.0) * kMinus6DbGain));
}
#endif

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <module binary inside the skorvel.vst3 bundle>\n", argv[0]);
        return 2;
    }
    const std::string path = argv[1];
    return check::RunAll({
        {"entry, factory and class info", [&] { EntryFactoryAndClassInfo(path); }},
        {"stereo buses and the seven parameters", [&] { StereoBusesAndTheSevenParameters(path); }},
        {"processes a sine; parameter changes reach the sound",
         [&] { ProcessesAndParameterChangesReachTheSound(path); }},
        {"state round trip through streams in pieces", [&] { StateRoundTripsThroughStreamsInPieces(path); }},
        {"NaN values keep the previous ones", [&] { NonFiniteValuesKeepThePreviousOne(path); }},
        {"host values come back whole", [&] { HostValuesComeBackWhole(path); }},
        {"scanners release in any order quietly", [&] { ScannersReleaseInAnyOrderQuietly(path); }},
        {"a block of 64-bit samples is refused quietly", [&] { ABlockOf64BitSamplesIsRefusedQuietly(path); }},
#ifndef _WIN32
        {"state restored under a decimal comma locale", [&] { StateRestoresUnderADecimalCommaLocale(path); }},
#endif
    });
}
