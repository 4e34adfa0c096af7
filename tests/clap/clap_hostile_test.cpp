// The built module against what validators and careless hosts send: odd and unusable rates,
// odd block sizes, audio ports of any channel count, buffers and events it must not misread,
// parameter ids and event spaces that are not its own, events with a wrong size field, and
// states saved, reloaded and sent again. Test names follow the CLAP validator's list where a
// case comes from it.
#include "CapturedOutput.hpp"
#include "ClapHost.hpp"
#include "CleanAudio.hpp"
#include "KitStream.hpp"
#include "ThemeTextsWithAnyByte.hpp"

#include <gtest/gtest.h>

#include <xmmintrin.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kParamCount = 7;
enum : clap_id { kIn, kOut, kDrive, kMix, kDcFilter, kClipper, kSymmetry };
constexpr uint16_t kForeignSpace = 0x5eed;
// Ids a host may send that are none of ours: just past the last, far out, and CLAP's invalid id.
constexpr clap_id kUnknownIds[] = {kParamCount, kParamCount + 1, 1000, 0x7fffffff, CLAP_INVALID_ID};

StereoSignal RandomSignal(size_t frames, std::mt19937& rng, float amplitude = 1.0f)
{
    std::uniform_real_distribution<float> sample(-amplitude, amplitude);
    StereoSignal s(frames);
    for (size_t n = 0; n < frames; ++n) {
        s.left[n] = sample(rng);
        s.right[n] = sample(rng);
    }
    return s;
}

class ClapHostileTest : public ::testing::Test {
protected:
    ClapModule module{SKORVEL_CLAP_PATH};

    std::vector<clap_param_info_t> ParamInfos(const ClapInstance& instance) const
    {
        std::vector<clap_param_info_t> infos(instance.Params().count(&instance.Plugin()));
        for (uint32_t i = 0; i < infos.size(); ++i)
            EXPECT_TRUE(instance.Params().get_info(&instance.Plugin(), i, &infos[i]));
        return infos;
    }

    // A value anywhere in the parameter's range, whole for stepped ones, and exact in the
    // plug-in's single precision so that it reads back unchanged.
    static double RandomValue(const clap_param_info_t& info, std::mt19937& rng)
    {
        const double v = std::uniform_real_distribution<double>(info.min_value, info.max_value)(rng);
        return static_cast<float>(info.flags & CLAP_PARAM_IS_STEPPED ? std::round(v) : v);
    }

    std::vector<double> Values(const ClapInstance& instance) const
    {
        std::vector<double> values;
        for (clap_id id = 0; id < kParamCount; ++id)
            values.push_back(instance.ParamValue(id));
        return values;
    }

    std::vector<double> Defaults(const ClapInstance& instance) const
    {
        std::vector<double> values;
        for (const clap_param_info_t& info : ParamInfos(instance))
            values.push_back(info.default_value);
        return values;
    }

    // Every parameter set to a random value in a block; gives the values.
    std::vector<double> SetRandomValues(ClapInstance& instance, std::mt19937& rng) const
    {
        std::vector<double> values;
        std::vector<ParamChange> changes;
        for (const clap_param_info_t& info : ParamInfos(instance)) {
            values.push_back(RandomValue(info, rng));
            changes.push_back({0, info.id, values.back()});
        }
        EXPECT_TRUE(instance.Activate(48000.0, 64));
        instance.ProcessSignal(StereoSignal(64), [] { return 64u; }, BufferLayout::Separate, changes);
        return values;
    }
};

// How a test hands events to the plug-in: in a block, or through params.flush while inactive or
// while active but not processing (as a host whose transport is stopped).
enum class EventRoute { Process, Flush, FlushWhileActive };

void Send(ClapInstance& instance, EventRoute route, const HostEvents& events)
{
    if (route != EventRoute::Process) {
        instance.Flush(events);
        return;
    }
    StereoSignal buffer(64);
    const float* in[2] = {buffer.left.data(), buffer.right.data()};
    float* const out[2] = {buffer.left.data(), buffer.right.data()};
    ASSERT_NE(instance.Process(in, out, 64, events), CLAP_PROCESS_ERROR);
}

const char* Name(EventRoute route)
{
    switch (route) {
    case EventRoute::Process: return "process";
    case EventRoute::Flush: return "params.flush while inactive";
    case EventRoute::FlushWhileActive: return "params.flush while active";
    }
    return "";
}

// A value the parameter does not start at.
double OffDefault(const clap_param_info_t& info)
{
    return info.default_value == info.max_value ? info.min_value : info.max_value;
}

TEST_F(ClapHostileTest, DescriptorConsistency)
{
    const clap_plugin_descriptor_t& fromFactory = module.Descriptor();
    ClapInstance instance(module, kPluginId);
    const clap_plugin_descriptor_t& fromPlugin = *instance.Plugin().desc;
    EXPECT_TRUE(clap_version_is_compatible(fromFactory.clap_version));
    EXPECT_EQ(fromFactory.clap_version.major, fromPlugin.clap_version.major);
    for (auto text : {&clap_plugin_descriptor_t::id, &clap_plugin_descriptor_t::name,
                      &clap_plugin_descriptor_t::vendor, &clap_plugin_descriptor_t::url,
                      &clap_plugin_descriptor_t::manual_url, &clap_plugin_descriptor_t::support_url,
                      &clap_plugin_descriptor_t::version, &clap_plugin_descriptor_t::description})
        EXPECT_STREQ(fromFactory.*text, fromPlugin.*text);
    size_t n = 0;
    for (; fromFactory.features[n] != nullptr; ++n)
        EXPECT_STREQ(fromFactory.features[n], fromPlugin.features[n]);
    EXPECT_EQ(fromPlugin.features[n], nullptr);
}

// Rates far outside the usual ones, each with random audio and random parameter values.
TEST_F(ClapHostileTest, ProcessVaryingSampleRates)
{
    std::mt19937 rng(11);
    for (double rate : {1000.0, 8000.0, 11025.0, 32000.0, 88200.0, 176400.0, 384000.0, 768000.0}) {
        SCOPED_TRACE(::testing::Message() << rate << " Hz");
        ClapInstance instance(module, kPluginId);
        ASSERT_TRUE(instance.Activate(rate, 1024));
        std::vector<ParamChange> changes;
        for (const clap_param_info_t& info : ParamInfos(instance))
            changes.push_back({0, info.id, RandomValue(info, rng)});
        const StereoSignal out =
            instance.ProcessSignal(RandomSignal(4000, rng), [] { return 1024u; }, BufferLayout::Separate, changes);
        EXPECT_TRUE(IsCleanAudio(out));
    }
}

// A rate that is no finite positive number, a largest block of no frames and a smallest block
// above the largest are refused, quietly and without a trace: what the host offers next works
// as if it had come first.
TEST_F(ClapHostileTest, ActivateRefusesUnusableRatesAndBlockSizes)
{
    std::mt19937 rng(17);
    const StereoSignal input = RandomSignal(2048, rng);
    ClapInstance fresh(module, kPluginId);
    ASSERT_TRUE(fresh.Activate(48000.0, 256));
    const StereoSignal expected = fresh.ProcessSignal(input, [] { return 256u; });

    struct Setting {
        double rate;
        uint32_t minFrames, maxFrames;
    };
    const Setting unusable[] = {{std::numeric_limits<double>::quiet_NaN(), 1, 256},
                                {HUGE_VAL, 1, 256},
                                {-HUGE_VAL, 1, 256},
                                {0.0, 1, 256},
                                {-48000.0, 1, 256},
                                {48000.0, 0, 0},
                                {48000.0, 1, 0},
                                {48000.0, 257, 256},
                                {48000.0, UINT32_MAX, 1}};
    ClapInstance instance(module, kPluginId);
    CapturedOutput output("clap_hostile_output.txt");
    for (const Setting& s : unusable)
        EXPECT_FALSE(instance.Activate(s.rate, s.maxFrames, s.minFrames))
            << s.rate << " Hz, blocks of " << s.minFrames << " to " << s.maxFrames << " frames";
    EXPECT_EQ(output.Take(), "");
    ASSERT_TRUE(instance.Activate(48000.0, 256));
    EXPECT_TRUE(instance.ProcessSignal(input, [] { return 256u; }) == expected);
}

// Every maximum block size from one frame up, each run in random blocks up to that maximum.
TEST_F(ClapHostileTest, ProcessVaryingBlockSizes)
{
    std::mt19937 rng(12);
    const StereoSignal input = RandomSignal(5000, rng);
    for (uint32_t maxFrames : {1u, 2u, 3u, 31u, 64u, 511u, 4096u, 16384u}) {
        SCOPED_TRACE(::testing::Message() << "at most " << maxFrames << " frames");
        ClapInstance instance(module, kPluginId);
        ASSERT_TRUE(instance.Activate(48000.0, maxFrames));
        const StereoSignal out = instance.ProcessSignal(
            input, [&] { return std::uniform_int_distribution<uint32_t>(1, maxFrames)(rng); });
        EXPECT_TRUE(IsCleanAudio(out));
    }
}

// Separate buffers: the input stays as the host wrote it and every output sample is written.
TEST_F(ClapHostileTest, ProcessAudioOutOfPlaceBasic)
{
    std::mt19937 rng(13);
    ClapInstance instance(module, kPluginId);
    ASSERT_TRUE(instance.Activate(44100.0, 512));
    for (uint32_t frames : {512u, 1u, 300u, 512u}) {
        const StereoSignal input = RandomSignal(frames, rng, 2.0f);
        StereoSignal inCopy = input;
        StereoSignal out(frames);
        std::fill(out.left.begin(), out.left.end(), std::numeric_limits<float>::quiet_NaN());
        std::fill(out.right.begin(), out.right.end(), std::numeric_limits<float>::quiet_NaN());
        const float* in[2] = {inCopy.left.data(), inCopy.right.data()};
        float* const outs[2] = {out.left.data(), out.right.data()};
        ASSERT_NE(instance.Process(in, outs, frames), CLAP_PROCESS_ERROR);
        EXPECT_TRUE(inCopy == input) << "the input buffers were written";
        EXPECT_TRUE(IsCleanAudio(out)) << "block of " << frames;
    }
}

// Hosts that lay out the audio ports their own way: ports of one to eight channels either way,
// no input port at all, and input and output in the same buffers. Each port's first two
// channels carry the stereo signal, a channel the port lacks is heard as silence, output
// channels past the two are silenced, and nothing is printed.
TEST_F(ClapHostileTest, AudioPortsOfAnyChannelCount)
{
    static constexpr uint32_t kBlock = 128;
    constexpr uint32_t kBlocks = 3;
    std::mt19937 rng(18);
    const StereoSignal input = RandomSignal(kBlock * kBlocks, rng);

    // What the plug-in gives on a stereo port for the stereo signal it hears.
    auto stereoOutput = [&](const StereoSignal& heard) {
        ClapInstance instance(module, kPluginId);
        EXPECT_TRUE(instance.Activate(48000.0, kBlock));
        return instance.ProcessSignal(heard, [] { return kBlock; });
    };
    StereoSignal heardLeftOnly = input;
    std::fill(heardLeftOnly.right.begin(), heardLeftOnly.right.end(), 0.0f);
    // By the channels the input port gives: none, the left one, both.
    const StereoSignal expectedFor[] = {stereoOutput(StereoSignal(input.Frames())), stereoOutput(heardLeftOnly),
                                        stereoOutput(input)};
    for (const StereoSignal& expected : expectedFor)
        ASSERT_TRUE(IsCleanAudio(expected));

    struct Layout {
        uint32_t inChannels;  // 0: no input port
        uint32_t outChannels;
        bool inPlace;
    };
    std::vector<Layout> layouts;
    for (uint32_t in = 0; in <= 8; ++in) {
        for (uint32_t out = 1; out <= 8; ++out)
            layouts.push_back({in, out, false});
    }
    for (uint32_t channels = 1; channels <= 8; ++channels)
        layouts.push_back({channels, channels, true});

    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(::testing::Message() << layout.inChannels << " in, " << layout.outChannels << " out"
                                          << (layout.inPlace ? ", in place" : ""));
        const StereoSignal& expected = expectedFor[std::min(layout.inChannels, 2u)];
        ClapInstance instance(module, kPluginId);
        ASSERT_TRUE(instance.Activate(48000.0, kBlock));
        for (uint32_t block = 0; block < kBlocks; ++block) {
            const size_t first = block * kBlock;
            // Channels past the two carry noise in and a poison that must be overwritten out.
            std::vector<std::vector<float>> inData(layout.inChannels, std::vector<float>(kBlock));
            for (uint32_t ch = 0; ch < layout.inChannels; ++ch) {
                const std::vector<float>* source = ch == 0 ? &input.left : ch == 1 ? &input.right : nullptr;
                for (uint32_t n = 0; n < kBlock; ++n)
                    inData[ch][n] = source ? (*source)[first + n] : noise(rng);
            }
            std::vector<std::vector<float>> outData(layout.outChannels,
                                                    std::vector<float>(kBlock, std::numeric_limits<float>::quiet_NaN()));
            std::vector<std::vector<float>>& written = layout.inPlace ? inData : outData;
            PortBuffers in, out;
            if (layout.inChannels != 0)
                in.emplace_back();
            for (std::vector<float>& channel : inData)
                in.back().push_back(channel.data());
            out.emplace_back();
            for (std::vector<float>& channel : written)
                out.back().push_back(channel.data());

            CapturedOutput output("clap_hostile_output.txt");
            const clap_process_status status = instance.ProcessPorts(in, out, kBlock, HostEvents());
            EXPECT_EQ(output.Take(), "");
            ASSERT_EQ(status, CLAP_PROCESS_CONTINUE) << "block " << block;
            for (uint32_t ch = 0; ch < layout.outChannels; ++ch) {
                std::vector<float> want(kBlock, 0.0f);
                if (ch < 2) {
                    const std::vector<float>& channel = ch == 0 ? expected.left : expected.right;
                    want.assign(channel.begin() + first, channel.begin() + first + kBlock);
                }
                EXPECT_TRUE(written[ch] == want) << "block " << block << ", output channel " << ch;
            }
        }
    }

    // A block longer than the host announced, with a channel missing, sounds as the same frames
    // in blocks of the announced length.
    ClapInstance instance(module, kPluginId);
    ASSERT_TRUE(instance.Activate(48000.0, kBlock));
    std::vector<float> left(input.left.begin(), input.left.begin() + 2 * kBlock);
    StereoSignal out(2 * kBlock);
    CapturedOutput output("clap_hostile_output.txt");
    const clap_process_status status =
        instance.ProcessPorts({{left.data()}}, {{out.left.data(), out.right.data()}}, 2 * kBlock, HostEvents());
    EXPECT_EQ(output.Take(), "");
    ASSERT_EQ(status, CLAP_PROCESS_CONTINUE);
    const StereoSignal& expected = expectedFor[1];
    EXPECT_TRUE(std::equal(out.left.begin(), out.left.end(), expected.left.begin()));
    EXPECT_TRUE(std::equal(out.right.begin(), out.right.end(), expected.right.begin()));
}

// Subnormal input gives no subnormal output, and the host thread's float mode is left as it was.
TEST_F(ClapHostileTest, ProcessAudioDenormals)
{
    std::mt19937 rng(14);
    ClapInstance instance(module, kPluginId);
    ASSERT_TRUE(instance.Activate(48000.0, 256));
    StereoSignal input(4096);
    std::uniform_int_distribution<int> mantissa(1, (1 << 23) - 1);
    for (size_t n = 0; n < input.Frames(); ++n) {
        input.left[n] = std::ldexp(static_cast<float>(mantissa(rng)), -149) * (n % 2 ? 1.0f : -1.0f);
        input.right[n] = std::numeric_limits<float>::denorm_min();
    }
    const unsigned int modeBefore = _mm_getcsr();
    const StereoSignal out = instance.ProcessSignal(input, [] { return 256u; }, BufferLayout::Separate,
                                                    {{0, kDrive, 20.0}, {0, kMix, 0.5}, {0, kDcFilter, 0.0}, {0, kClipper, 0.0}});
    EXPECT_EQ(_mm_getcsr(), modeBefore);
    EXPECT_TRUE(IsCleanAudio(out));
}

// What a careless host mixes into its events: known and unknown ids, foreign spaces,
// modulation and gestures, in blocks and in flushes. Only core values of our ids count.
TEST_F(ClapHostileTest, ParamFuzz)
{
    std::mt19937 rng(15);
    ClapInstance instance(module, kPluginId);
    const std::vector<clap_param_info_t> infos = ParamInfos(instance);
    std::vector<double> expected = Defaults(instance);
    CapturedOutput output("clap_hostile_output.txt");
    for (int round = 0; round < 200; ++round) {
        const EventRoute route = round % 4 == 3 ? EventRoute::Flush : EventRoute::Process;
        if (route == EventRoute::Flush) {
            instance.Deactivate();
        } else if (round % 4 == 0) {
            ASSERT_TRUE(instance.Activate(44100.0, 64));
        }
        HostEvents events;
        for (int e = 0; e < 12; ++e) {
            const clap_param_info_t& info = infos[std::uniform_int_distribution<size_t>(0, kParamCount - 1)(rng)];
            const uint32_t frame = static_cast<uint32_t>(e * 5);
            switch (std::uniform_int_distribution<int>(0, 5)(rng)) {
            case 0:
                events.Value(frame, kUnknownIds[std::uniform_int_distribution<size_t>(0, 4)(rng)], 0.5);
                break;
            case 1:
                events.Value(frame, info.id, RandomValue(info, rng), kForeignSpace);
                break;
            case 2:
                events.Modulation(frame, info.id, RandomValue(info, rng));
                break;
            case 3:
                events.Gesture(frame, info.id, e % 2 == 0);
                break;
            default:
                expected[info.id] = RandomValue(info, rng);
                events.Value(frame, info.id, expected[info.id]);
                break;
            }
        }
        Send(instance, route, events);
        ASSERT_EQ(Values(instance), expected) << "round " << round;
    }
    EXPECT_EQ(output.Take(), "");
}

// Parameter events of another namespace, values for ids that are none of ours, the events a
// host may send beside values at any time, gaps in the list, and events whose size field is
// not their type's: none changes a parameter, writes anywhere or prints (a print on the audio
// thread can block it), and our values among and after them still apply.
TEST_F(ClapHostileTest, ParamSetWrongNamespaceAndOtherEventsBesideOurValues)
{
    using Infos = std::vector<clap_param_info_t>;
    struct Case {
        const char* name;
        std::function<void(HostEvents&, const Infos&)> add;
    };
    const Case cases[] = {
        {"param-set-wrong-namespace",
         [](HostEvents& events, const Infos& infos) {
             for (const clap_param_info_t& info : infos)
                 events.Value(1, info.id, OffDefault(info), kForeignSpace);
         }},
        {"unknown ids",
         [](HostEvents& events, const Infos&) {
             for (clap_id id : kUnknownIds)
                 events.Value(1, id, 0.25);
         }},
        {"transport, gestures and modulation",
         [](HostEvents& events, const Infos&) {
             events.Transport(1).Gesture(1, kDrive, true).Modulation(2, kDrive, 3.0).Modulation(2, kMix, -0.5);
             events.Gesture(3, kDrive, false);
         }},
        {"null events", [](HostEvents& events, const Infos&) { events.Null().Value(2, kMix, 0.25).Null(); }},
        {"wrong sizes",
         [](HostEvents& events, const Infos& infos) {
             const uint32_t wrongSizes[] = {0, sizeof(clap_event_header_t), sizeof(clap_event_param_value_t) - 1,
                                            sizeof(clap_event_param_value_t) + 8};
             for (size_t i = 0; i < infos.size(); ++i)
                 events.Value(1, infos[i].id, OffDefault(infos[i])).Resized(wrongSizes[i % std::size(wrongSizes)]);
             events.Midi(2).Resized(sizeof(clap_event_midi_t) + 1);
         }},
    };
    for (const Case& c : cases) {
        for (EventRoute route : {EventRoute::Process, EventRoute::Flush, EventRoute::FlushWhileActive}) {
            SCOPED_TRACE(::testing::Message() << c.name << " in " << Name(route));
            ClapInstance instance(module, kPluginId);
            if (route != EventRoute::Flush) {
                ASSERT_TRUE(instance.Activate(48000.0, 64));
            }
            HostEvents events;
            events.Value(0, kDrive, 5.0);
            c.add(events, ParamInfos(instance));
            events.Value(4, kMix, 0.5);
            CapturedOutput output("clap_hostile_output.txt");
            Send(instance, route, events);
            EXPECT_EQ(output.Take(), "");
            std::vector<double> expected = Defaults(instance);
            expected[kDrive] = 5.0;
            expected[kMix] = 0.5;
            EXPECT_EQ(Values(instance), expected);
        }
    }
}

// Hosts may process one frame at a time.
TEST_F(ClapHostileTest, ActivateWithAMaximumBlockOfOneFramePrintsNothing)
{
    ClapInstance instance(module, kPluginId);
    CapturedOutput output("clap_hostile_output.txt");
    ASSERT_TRUE(instance.Activate(48000.0, 1));
    const StereoSignal out = instance.ProcessSignal(StereoSignal(100), [] { return 1u; });
    EXPECT_EQ(output.Take(), "");
    EXPECT_TRUE(IsCleanAudio(out));
}

// A saved state loads into a new instance as the same parameters and saves as the same bytes,
// whether the values came in blocks, with or without the plug-in's cookies, or through a flush.
TEST_F(ClapHostileTest, StateReproducibility)
{
    enum class Kind { Basic, NullCookies, Flush, Binary };
    struct Case {
        const char* name;
        Kind kind;
    };
    const Case cases[] = {{"basic", Kind::Basic},
                          {"null cookies", Kind::NullCookies},
                          {"flush", Kind::Flush},
                          {"binary", Kind::Binary}};
    std::mt19937 rng(16);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClapInstance original(module, kPluginId);
        std::vector<double> values = Defaults(original);
        if (c.kind != Kind::Binary) {
            HostEvents events;
            for (const clap_param_info_t& info : ParamInfos(original)) {
                values[info.id] = RandomValue(info, rng);
                events.Value(0, info.id, values[info.id], CLAP_CORE_EVENT_SPACE_ID,
                             c.kind == Kind::NullCookies ? nullptr : info.cookie);
            }
            if (c.kind != Kind::Flush) {
                ASSERT_TRUE(original.Activate(48000.0, 64));
            }
            Send(original, c.kind == Kind::Flush ? EventRoute::Flush : EventRoute::Process, events);
        }
        std::vector<uint8_t> saved;
        ASSERT_TRUE(original.SaveState(saved));

        ClapInstance restored(module, kPluginId);
        ASSERT_TRUE(restored.LoadState(saved));
        for (clap_id id = 0; id < kParamCount; ++id)
            EXPECT_EQ(restored.ParamValue(id), values[id]) << id;
        std::vector<uint8_t> savedAgain;
        ASSERT_TRUE(restored.SaveState(savedAgain));
        EXPECT_TRUE(savedAgain == saved);
    }
}

// A theme text is the plug-in's to keep as it comes, and a theme file may hold any bytes after its
// closing brace: a state with 0xFF anywhere in its theme loads, saves as the same bytes, and those
// bytes load again into a new instance with every value.
TEST_F(ClapHostileTest, StateWithAnyByteInTheThemeComesBackWhole)
{
    std::mt19937 rng(19);
    ClapInstance source(module, kPluginId);
    const std::vector<double> values = SetRandomValues(source, rng);
    KitTexts texts = SplitKitStream(SavedState(source));
    StateText(texts, "scale") = "4";
    for (const NamedThemeText& theme : ThemeTextsWithAnyByte()) {
        SCOPED_TRACE(theme.name);
        StateText(texts, "theme") = theme.text;
        const std::vector<uint8_t> state = JoinKitStream(texts);
        for (const StreamPacing& pacing : {StreamPacing{}, StreamPacing{7, 7}}) {
            ClapInstance loaded(module, kPluginId);
            ASSERT_TRUE(loaded.LoadState(state, pacing));
            std::vector<uint8_t> saved;
            ASSERT_TRUE(loaded.SaveState(saved, pacing));
            EXPECT_TRUE(saved == state) << "saved differently at " << pacing.maxWrite << " bytes per write";

            ClapInstance reloaded(module, kPluginId);
            ASSERT_TRUE(reloaded.LoadState(saved, pacing));
            EXPECT_EQ(Values(reloaded), values);
            EXPECT_TRUE(SavedState(reloaded) == state);
        }
    }
}

// A host stream whose read reports more bytes than the plug-in asked for, or a negative count, gave
// nothing to trust: the load is refused and changes nothing, and the plug-in reads nothing past its
// buffer (the address-sanitized build shows that).
TEST_F(ClapHostileTest, StateLoadRefusesAReadReportingMoreThanAsked)
{
    std::mt19937 rng(20);
    ClapInstance source(module, kPluginId);
    SetRandomValues(source, rng);
    const std::vector<uint8_t> state = SavedState(source);
    struct Report {
        const char* name;
        std::function<int64_t(uint64_t asked)> count;
    };
    const Report reports[] = {
        {"one byte more", [](uint64_t asked) { return static_cast<int64_t>(asked) + 1; }},
        {"64 bytes more", [](uint64_t asked) { return static_cast<int64_t>(asked) + 64; }},
        {"the largest count", [](uint64_t) { return std::numeric_limits<int64_t>::max(); }},
        {"-1", [](uint64_t) { return int64_t{-1}; }},
        {"the smallest count", [](uint64_t) { return std::numeric_limits<int64_t>::min(); }},
    };
    for (const Report& report : reports) {
        SCOPED_TRACE(report.name);
        ClapInstance instance(module, kPluginId);
        const std::vector<uint8_t> before = SavedState(instance);
        EXPECT_FALSE(instance.LoadState(state, {0, 0, report.count}));
        EXPECT_TRUE(SavedState(instance) == before);
    }
}

} // namespace
