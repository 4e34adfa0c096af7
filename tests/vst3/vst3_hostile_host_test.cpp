// What careless and hostile hosts send to the VST3 module: blocks larger than the prepared
// maximum, the largest maximum there is, process before any setup, setups it must refuse,
// blocks without a list for output parameter changes, parameter changes it cannot use among
// those it can, bus arrangements it does not have, buses switched off while their buffers still
// come, state streams whose short reads split a text at a 0xFE byte, texts that start with that
// byte, states cut short or malformed, and values set on the controller with no block before
// the save.
#include "CapturedOutput.hpp"
#include "Check.hpp"
#include "MemoryStream.hpp"
#include "ParamChanges.hpp"
#include "ResidentMemory.hpp"
#include "StateText.hpp"
#include "StereoGain.hpp"
#include "ThemeTextsWithAnyByte.hpp"
#include "Vst3Module.hpp"
#include "Vst3Plugin.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double kRate = 48000.0;
constexpr v3_speaker_arrangement kStereo = V3_SPEAKER_L | V3_SPEAKER_R;

// "out" at -6 dB on its -30..6 dB range.
constexpr double kOutMinus6Normalised = 24.0 / 36.0;
const double kMinus6DbGain = std::pow(10.0, -6.0 / 20.0);

// One stereo block as the host hands it over: a known input, the output filled with NaN so
// that every frame the plug-in leaves out shows.
class Block {
public:
    explicit Block(int32_t frames) : frames_(frames)
    {
        for (int ch = 0; ch < 2; ++ch) {
            in_[ch].resize(static_cast<std::size_t>(frames));
            out_[ch].assign(static_cast<std::size_t>(frames), NAN);
            for (std::size_t n = 0; n < in_[ch].size(); ++n)
                in_[ch][n] = static_cast<float>(0.5 * std::sin(0.013 * static_cast<double>(n) * (ch + 1)));
            inPtr_[ch] = in_[ch].data();
            outPtr_[ch] = out_[ch].data();
        }
    }

    v3_result Process(Vst3Plugin& plugin, ParamChanges* inputChanges = nullptr,
                      Vst3Plugin::OutputChanges outputChanges = Vst3Plugin::OutputChanges::kEmptyList)
    {
        return plugin.Process(inPtr_, outPtr_, frames_, inputChanges, outputChanges);
    }

    bool OutputIsInputTimes(double gain) const { return ::OutputIsInputTimes(in_, out_, gain); }

    bool OutputUntouched() const
    {
        for (const auto& channel : out_)
            if (!std::all_of(channel.begin(), channel.end(), [](float s) { return std::isnan(s); }))
                return false;
        return true;
    }

    bool OutputSilent() const
    {
        for (const auto& channel : out_)
            if (!std::all_of(channel.begin(), channel.end(), [](float s) { return s == 0.0f; }))
                return false;
        return true;
    }

    // Every sample finite and the same as in `other`'s output.
    bool OutputFiniteAndAsIn(const Block& other) const
    {
        for (int ch = 0; ch < 2; ++ch)
            if (out_[ch] != other.out_[ch]
                || !std::all_of(out_[ch].begin(), out_[ch].end(), [](float s) { return std::isfinite(s); }))
                return false;
        return true;
    }

private:
    int32_t frames_;
    std::vector<float> in_[2];
    std::vector<float> out_[2];
    const float* inPtr_[2] = {};
    float* outPtr_[2] = {};
};

v3_result SetUpProcessing(Vst3Plugin& plugin, int32_t maxBlockFrames, double sampleRate = kRate)
{
    v3_process_setup setup{V3_REALTIME, V3_SAMPLE_32, maxBlockFrames, sampleRate};
    return v3_cpp_obj(plugin.Processor())->setup_processing(plugin.Processor(), &setup);
}

bool SetRunning(Vst3Plugin& plugin, bool running)
{
    if (running)
        return v3_cpp_obj(plugin.Component())->set_active(plugin.Component(), true) == V3_OK
               && v3_cpp_obj(plugin.Processor())->set_processing(plugin.Processor(), true) == V3_OK;
    return v3_cpp_obj(plugin.Processor())->set_processing(plugin.Processor(), false) == V3_OK
           && v3_cpp_obj(plugin.Component())->set_active(plugin.Component(), false) == V3_OK;
}

bool SetBus(Vst3Plugin& plugin, int32_t direction, bool on)
{
    return v3_cpp_obj(plugin.Component())->activate_bus(plugin.Component(), V3_AUDIO, direction, 0, on) == V3_OK;
}

std::vector<char> SavedState(const Vst3Plugin& plugin)
{
    MemoryStream stream;
    REQUIRE(plugin.SaveState(stream) == V3_OK);
    return stream.Bytes();
}

v3_result LoadState(const Vst3Plugin& plugin, const std::vector<char>& bytes)
{
    MemoryStream stream({}, bytes);
    return plugin.LoadState(stream);
}

// A block of `frames` that sets the plug-in dry, unclipped, at -6 dB; from the next block on the
// output is the input at that gain.
void MakeDry(Vst3Plugin& plugin, int32_t frames)
{
    ParamChanges changes;
    changes.Add(plugin.ParamId("mix"), 0, 0.0);
    changes.Add(plugin.ParamId("clipper"), 0, 0.0);
    changes.Add(plugin.ParamId("out"), 0, kOutMinus6Normalised);
    Block block(frames);
    REQUIRE(block.Process(plugin, &changes) == V3_OK);
}

// ---------------------------------------------------------------------------------------------

void LargerBlocksThanPreparedRunInPieces(const Vst3Module& module)
{
    struct Case {
        int32_t maxBlockFrames;
        int32_t frames;
    };
    const Case cases[] = {{64, 1000}, {1, 7}, {512, 513}, {16, 100000}};
    for (const Case& c : cases) {
        const check::Scope scope("prepared for " + std::to_string(c.maxBlockFrames) + " frames, block of "
                                 + std::to_string(c.frames));
        Vst3Plugin plugin(module);
        REQUIRE(plugin.Start(kRate, c.maxBlockFrames));
        MakeDry(plugin, c.maxBlockFrames);
        Block block(c.frames);
        CHECK(block.Process(plugin) == V3_OK);
        CHECK(block.OutputIsInputTimes(kMinus6DbGain));
    }
}

// The input's left channel through an input bus that the host gives `inputChannels` of its two
// channels, in blocks of `blockFrames`, into `out`. False when a block is refused.
bool ProcessInBlocks(Vst3Plugin& plugin, const std::vector<float> (&in)[2], std::vector<float> (&out)[2],
                     int32_t blockFrames, int32_t inputChannels)
{
    for (std::size_t done = 0; done < in[0].size(); done += static_cast<std::size_t>(blockFrames)) {
        const auto frames = static_cast<int32_t>(std::min<std::size_t>(blockFrames, in[0].size() - done));
        const float* inputs[2] = {in[0].data() + done, in[1].data() + done};
        float* const outputs[2] = {out[0].data() + done, out[1].data() + done};
        if (plugin.Process(inputs, outputs, frames, nullptr, Vst3Plugin::OutputChanges::kEmptyList, inputChannels)
            != V3_OK)
            return false;
    }
    return true;
}

// The largest block a host announces bounds its blocks and nothing else: from one frame to the
// largest VST3 can name, setupProcessing takes no memory in proportion to it (the test runs
// where an allocation of that size fails, see tests/CMakeLists.txt), nothing is printed, and an
// input bus given only its left channel sounds as a stereo bus whose right channel is silent.
void AnyLargestBlockTakesNoMemoryAndSoundsTheSame(const Vst3Module& module)
{
    constexpr int32_t kShortBlock = 64;
    constexpr int32_t kLongBlock = 10000;
    constexpr std::size_t kMegabyte = 1 << 20;
    std::mt19937 random(23);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);

    struct Run {
        std::vector<float> in[2];  // noise on the left, silence on the right
        std::vector<float> expected[2];  // from a stereo bus
    };
    std::map<int32_t, Run> runs;
    for (const int32_t block : {1, kShortBlock, kLongBlock}) {
        Run& run = runs[block];
        const std::size_t frames = block < kLongBlock ? 8 * kShortBlock : 2 * kLongBlock;
        run.in[0].resize(frames);
        run.in[1].assign(frames, 0.0f);
        for (float& x : run.in[0])
            x = sample(random);
        Vst3Plugin stereo(module);
        REQUIRE(stereo.Start(kRate, block));
        for (std::vector<float>& channel : run.expected)
            channel.resize(frames);
        REQUIRE(ProcessInBlocks(stereo, run.in, run.expected, block, 2));
    }

    for (const int32_t maximum : {1, 4096, 1 << 20, 1 << 27, INT_MAX}) {
        for (const int32_t block : {std::min(kShortBlock, maximum), kLongBlock}) {
            if (block > maximum)
                continue;
            const check::Scope scope("largest block " + std::to_string(maximum) + ", blocks of "
                                     + std::to_string(block));
            const Run& run = runs[block];
            Vst3Plugin plugin(module);
            std::vector<float> out[2];
            for (std::vector<float>& channel : out)
                channel.assign(run.in[0].size(), NAN);
            CapturedOutput output("vst3_hostile_host_output.txt");
            const std::size_t residentBefore = ResidentBytes();
            const bool started = plugin.Start(kRate, maximum);
            const bool processed = started && ProcessInBlocks(plugin, run.in, out, block, 1);
            const std::size_t residentAfter = ResidentBytes();
            const std::string printed = output.Take();
            CHECK_EQ(printed, "");
            CHECK(started);
            CHECK(processed);
            if (!CHECK(residentAfter < residentBefore + kMegabyte))
                std::printf("    %zu bytes more\n", residentAfter - residentBefore);
            CHECK(out[0] == run.expected[0] && out[1] == run.expected[1]);
        }
    }
}

void ProcessBeforeSetupIsRefused(const Vst3Module& module)
{
    Vst3Plugin plugin(module);
    Block block(64);
    CHECK(block.Process(plugin) != V3_OK);
    CHECK(block.OutputUntouched());

    // Switched on, but still without setupProcessing.
    REQUIRE(SetRunning(plugin, true));
    CHECK(block.Process(plugin) != V3_OK);
    CHECK(block.OutputUntouched());
    REQUIRE(SetRunning(plugin, false));

    REQUIRE(SetUpProcessing(plugin, 64) == V3_OK);
    REQUIRE(SetRunning(plugin, true));
    MakeDry(plugin, 64);
    CHECK(block.Process(plugin) == V3_OK);
    CHECK(block.OutputIsInputTimes(kMinus6DbGain));
    REQUIRE(SetRunning(plugin, false));
}

// A setup the plug-in cannot run with is refused and changes nothing: the setup before it stays
// in force, and a good one after it is taken. An instance that never saw the refused setup
// shows what that sounds like, through the shaped path, whose DC filter follows the rate.
void BadSetupsAreRefusedAndKeepTheLast(const Vst3Module& module)
{
    struct Case {
        const char* name;
        int32_t maxBlockFrames;
        double sampleRate;
    };
    const Case cases[] = {
        {"maximum block size 0", 0, kRate},
        {"maximum block size -1", -1, kRate},
        {"maximum block size INT_MIN", INT_MIN, kRate},
        {"sample rate NaN", 64, NAN},
        {"sample rate +inf", 64, INFINITY},
        {"sample rate -inf", 64, -INFINITY},
        {"sample rate 0", 64, 0.0},
        {"sample rate -48000", 64, -kRate},
    };
    for (const Case& c : cases) {
        const check::Scope scope(c.name);
        Vst3Plugin plugin(module);
        Vst3Plugin reference(module);
        REQUIRE(plugin.Start(kRate, 64));
        REQUIRE(reference.Start(kRate, 64));
        auto compare = [&] {
            for (const int32_t frames : {64, 200}) {
                Block block(frames);
                Block expected(frames);
                CHECK(block.Process(plugin) == V3_OK);
                REQUIRE(expected.Process(reference) == V3_OK);
                CHECK(block.OutputFiniteAndAsIn(expected));
            }
        };
        compare();

        REQUIRE(SetRunning(plugin, false));
        CHECK(SetUpProcessing(plugin, c.maxBlockFrames, c.sampleRate) != V3_OK);
        REQUIRE(SetRunning(plugin, true));
        REQUIRE(SetRunning(reference, false));
        REQUIRE(SetRunning(reference, true));
        compare();

        for (Vst3Plugin* instance : {&plugin, &reference}) {
            REQUIRE(SetRunning(*instance, false));
            CHECK(SetUpProcessing(*instance, 128, 44100.0) == V3_OK);
            REQUIRE(SetRunning(*instance, true));
        }
        compare();
    }
}

// VST3 lets a host leave out either list of parameter changes; none of that is worth a message,
// least of all from the audio thread.
void LegalBlocksPrintNothing(const Vst3Module& module)
{
    Vst3Plugin plugin(module);
    REQUIRE(plugin.Start(kRate, 256));
    ParamChanges inputChanges;
    inputChanges.Add(plugin.ParamId("drive"), 0, 0.75);
    Block block(256);
    Block empty(0);

    CapturedOutput output("vst3_hostile_host_output.txt");
    constexpr auto kNoList = Vst3Plugin::OutputChanges::kNoList;
    const bool ok = block.Process(plugin, nullptr, kNoList) == V3_OK
                    && block.Process(plugin, &inputChanges, kNoList) == V3_OK
                    && empty.Process(plugin, nullptr, kNoList) == V3_OK
                    && block.Process(plugin) == V3_OK;
    const std::string printed = output.Take();
    CHECK(ok);
    CHECK_EQ(printed, "");
}

// A host's list of parameter changes may hold an entry the plug-in cannot use. That entry alone
// is skipped, and quietly, on the audio thread: the changes after it still apply, whether at the
// block's first sample or after the block.
void UnusableParameterChangesAreSkippedAlone(const Vst3Module& module)
{
    struct Case {
        const char* name;
        std::function<void(ParamChanges&, const Vst3Plugin&)> addUnusable;
    };
    const auto idCount = [](const Vst3Plugin& plugin) {
        return static_cast<v3_param_id>(v3_cpp_obj(plugin.Controller())->get_parameter_count(plugin.Controller()));
    };
    const Case cases[] = {
        {"the id just past ours",
         [&](ParamChanges& changes, const Vst3Plugin& plugin) { changes.Add(idCount(plugin), 0, 0.5); }},
        {"the largest id", [](ParamChanges& changes, const Vst3Plugin&) { changes.Add(UINT32_MAX, 0, 0.5); }},
        {"no queue", [](ParamChanges& changes, const Vst3Plugin&) { changes.AddNoQueue(); }},
        {"a queue whose point cannot be read",
         [](ParamChanges& changes, const Vst3Plugin& plugin) { changes.AddUnreadableQueue(plugin.ParamId("drive")); }},
    };
    constexpr int32_t kFrames = 64;
    for (const Case& c : cases) {
        for (const bool afterTheBlock : {false, true}) {
            const check::Scope scope(std::string(c.name) + (afterTheBlock ? ", out changed after the block"
                                                                          : ", out changed at the first sample"));
            Vst3Plugin plugin(module);
            REQUIRE(plugin.Start(kRate, kFrames));
            ParamChanges changes;
            c.addUnusable(changes, plugin);
            changes.Add(plugin.ParamId("mix"), 0, 0.0);
            changes.Add(plugin.ParamId("clipper"), 0, 0.0);
            changes.Add(plugin.ParamId("out"), afterTheBlock ? kFrames / 2 : 0, kOutMinus6Normalised);
            Block changed(kFrames);
            Block next(kFrames);

            CapturedOutput output("vst3_hostile_host_output.txt");
            const bool processed = changed.Process(plugin, &changes) == V3_OK && next.Process(plugin) == V3_OK;
            const std::string printed = output.Take();
            CHECK(processed);
            CHECK_EQ(printed, "");
            CHECK((afterTheBlock ? next : changed).OutputIsInputTimes(kMinus6DbGain));
        }
    }
}

void OnlyOneStereoBusEachWayIsAccepted(const Vst3Module& module)
{
    using Buses = std::vector<v3_speaker_arrangement>;
    const v3_speaker_arrangement mono = V3_SPEAKER_M;
    const v3_speaker_arrangement fivePointOne =
        V3_SPEAKER_L | V3_SPEAKER_R | V3_SPEAKER_C | V3_SPEAKER_LFE | V3_SPEAKER_LS | V3_SPEAKER_RS;
    struct Case {
        const char* name;
        Buses inputs, outputs;
        v3_result expected;
    };
    const Case cases[] = {
        {"stereo in, stereo out", {kStereo}, {kStereo}, V3_OK},
        {"no input bus", {}, {kStereo}, V3_FALSE},
        {"no output bus", {kStereo}, {}, V3_FALSE},
        {"no buses", {}, {}, V3_FALSE},
        {"two input buses", {kStereo, kStereo}, {kStereo}, V3_FALSE},
        {"two output buses", {kStereo}, {kStereo, kStereo}, V3_FALSE},
        {"mono in, stereo out", {mono}, {kStereo}, V3_FALSE},
        {"mono in, mono out", {mono}, {mono}, V3_FALSE},
        {"stereo in, 5.1 out", {kStereo}, {fivePointOne}, V3_FALSE},
        {"an empty arrangement each way", {0}, {0}, V3_FALSE},
    };
    for (const Case& c : cases) {
        const check::Scope scope(c.name);
        Vst3Plugin plugin(module);
        Buses inputs = c.inputs;
        Buses outputs = c.outputs;
        auto* proc = v3_cpp_obj(plugin.Processor());
        CHECK_EQ(proc->set_bus_arrangements(plugin.Processor(), inputs.data(), static_cast<int32_t>(inputs.size()),
                                            outputs.data(), static_cast<int32_t>(outputs.size())),
                 c.expected);

        // A refusal leaves the stereo buses as they were, and both still carry audio.
        for (const int32_t direction : {V3_INPUT, V3_OUTPUT}) {
            v3_speaker_arrangement arrangement = 0;
            CHECK(proc->get_bus_arrangement(plugin.Processor(), direction, 0, &arrangement) == V3_OK);
            CHECK_EQ(arrangement, kStereo);
        }
        REQUIRE(SetUpProcessing(plugin, 128) == V3_OK);
        REQUIRE(SetRunning(plugin, true));
        MakeDry(plugin, 128);
        Block block(128);
        CHECK(block.Process(plugin) == V3_OK);
        CHECK(block.OutputIsInputTimes(kMinus6DbGain));
        REQUIRE(SetRunning(plugin, false));
    }
}

// A host may switch either bus off and still pass its buffers: an input switched off counts as
// silence, an output switched off is left as the host gave it, switching back on gives the audio
// again, and none of it is worth a message from the audio thread.
void SwitchedOffBusesAreSilentOrLeftAlone(const Vst3Module& module)
{
    enum class Heard { kInputTimesGain, kSilence, kUntouched };
    struct Step {
        bool inputOn, outputOn;
        Heard heard;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"input off, then on", {{false, true, Heard::kSilence}, {true, true, Heard::kInputTimesGain}}},
        {"output off, then on", {{true, false, Heard::kUntouched}, {true, true, Heard::kInputTimesGain}}},
        {"both off, then both on", {{false, false, Heard::kUntouched}, {true, true, Heard::kInputTimesGain}}},
        {"input off, output off, input on, output on",
         {{false, true, Heard::kSilence},
          {false, false, Heard::kUntouched},
          {true, false, Heard::kUntouched},
          {true, true, Heard::kInputTimesGain}}},
    };
    for (const Case& c : cases) {
        const check::Scope scope(c.name);
        Vst3Plugin plugin(module);
        REQUIRE(plugin.Start(kRate, 128));
        MakeDry(plugin, 128);

        std::vector<Block> blocks;
        blocks.reserve(c.steps.size()); // a block's pointers go to its own buffers
        std::vector<bool> switched;
        std::vector<v3_result> processed;
        {
            // Nothing may be checked while the capture holds the output: a failure is printed too.
            CapturedOutput output("vst3_hostile_host_output.txt");
            for (const Step& step : c.steps) {
                switched.push_back(SetRunning(plugin, false) && SetBus(plugin, V3_INPUT, step.inputOn)
                                   && SetBus(plugin, V3_OUTPUT, step.outputOn) && SetRunning(plugin, true));
                blocks.emplace_back(128);
                processed.push_back(blocks.back().Process(plugin));
            }
            const std::string printed = output.Take();
            CHECK_EQ(printed, "");
        }
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const check::Scope step("step " + std::to_string(i + 1));
            CHECK(switched[i]);
            CHECK(processed[i] == V3_OK);
            switch (c.steps[i].heard) {
            case Heard::kInputTimesGain: CHECK(blocks[i].OutputIsInputTimes(kMinus6DbGain)); break;
            case Heard::kSilence: CHECK(blocks[i].OutputSilent()); break;
            case Heard::kUntouched: CHECK(blocks[i].OutputUntouched()); break;
            }
        }
    }
}

// The kit reads a state in pieces of its own; a host stream that hands back fewer bytes can end a
// read in the middle of a text, and the next read then starts with whatever byte comes next.
void StateLoadGoesOnPastA0xFeAtAReadBoundary(const Vst3Module& module)
{
    std::vector<char> saved;
    {
        Vst3Plugin source(module);
        REQUIRE(source.Start(kRate, 64));
        MakeDry(source, 64);
        MemoryStream stream;
        REQUIRE(source.SaveState(stream) == V3_OK);
        saved = stream.Bytes();
    }

    constexpr std::size_t kPiece = 17;
    const std::string head = "{\"note\":\"";
    const std::size_t textAt = StateTextOffset(saved, "theme");
    // Padding that puts the 0xFE byte at the first byte of a read.
    const std::size_t padding = kPiece - (textAt + head.size()) % kPiece;
    const std::string theme = head + std::string(padding, 'a') + "\xfe tail\"}";
    const std::vector<char> edited = WithStateText(saved, "theme", theme);
    REQUIRE((StateTextOffset(edited, "theme") + head.size() + padding) % kPiece == 0);

    Vst3Plugin restored(module);
    MemoryStream read({static_cast<int32_t>(kPiece)}, edited);
    CHECK(restored.LoadState(read) == V3_OK);
    MemoryStream again;
    REQUIRE(restored.SaveState(again) == V3_OK);
    CHECK(again.Bytes() == edited);

    // The parameters come after the states in the stream: they arrived too.
    REQUIRE(restored.Start(kRate, 64));
    Block block(64);
    REQUIRE(block.Process(restored) == V3_OK);
    CHECK(block.OutputIsInputTimes(kMinus6DbGain));
}

// The state of an instance that holds these texts, keyed as the kit keys states and parameters,
// each loaded through a whole state and saved again, so that the bytes are the instance's own.
std::vector<char> StateHolding(const Vst3Module& module, const std::vector<std::pair<std::string, std::string>>& texts)
{
    Vst3Plugin source(module);
    std::vector<char> edited = SavedState(source);
    for (const auto& [key, text] : texts)
        edited = WithStateText(edited, key, text);
    Vst3Plugin holder(module);
    REQUIRE(LoadState(holder, edited) == V3_OK);
    return SavedState(holder);
}

// Two states that differ in every text and every parameter, so that any part of one applied
// over the other shows in a later save.
std::pair<std::vector<char>, std::vector<char>> TwoDifferentStates(const Vst3Module& module)
{
    Vst3Plugin fresh(module);
    const std::string points = StateTextOf(SavedState(fresh), "points");
    const std::string versionZero = "{\"version\":0,";
    REQUIRE(points.rfind(versionZero, 0) == 0);
    auto pointsOfVersion = [&](const char* version) {
        return "{\"version\":" + std::string(version) + "," + points.substr(versionZero.size());
    };
    const std::vector<char> saved = StateHolding(
        module, {{"points", pointsOfVersion("7")}, {"theme", "{\"note\":\"saved\"}"}, {"scale", "4"},
                 {"_in", "-3.5"}, {"_out", "-6"}, {"_drive", "7.25"}, {"_mix", "0.25"},
                 {"_dc_filter", "0"}, {"_clipper", "0"}, {"_symmetry", "0"}});
    const std::vector<char> other = StateHolding(
        module, {{"points", pointsOfVersion("9")}, {"theme", "{\"note\":\"other\"}"}, {"scale", "6"},
                 {"_in", "2"}, {"_out", "-12"}, {"_drive", "-4.5"}, {"_mix", "0.75"},
                 {"_dc_filter", "1"}, {"_clipper", "1"}, {"_symmetry", "1"}});
    return {saved, other};
}

// A saved state cut at any byte, loaded into an instance that holds another: refused with
// nothing changed, or, when the cut leaves the end mark, the whole saved state. A host that
// ignores the result must not reopen half of one project and half of another.
void CutStatesAreRefusedWhole(const Vst3Module& module)
{
    const auto [saved, other] = TwoDifferentStates(module);
    // The stream ends with the end mark and a zero byte.
    REQUIRE(saved.size() > 2 && saved[saved.size() - 2] == '\xfe');
    const std::size_t endMark = saved.size() - 2;

    Vst3Plugin plugin(module);
    REQUIRE(LoadState(plugin, other) == V3_OK);
    std::vector<std::size_t> wrong;
    for (std::size_t cut = 0; cut < saved.size(); ++cut) {
        const std::vector<char> head(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(cut));
        const bool loaded = LoadState(plugin, head) == V3_OK;
        const std::vector<char> now = SavedState(plugin);
        if (loaded != (cut > endMark) || now != (loaded ? saved : other))
            wrong.push_back(cut);
        if (now != other)
            REQUIRE(LoadState(plugin, other) == V3_OK);
    }
    if (!CHECK(wrong.empty()))
        std::printf("    %zu of %zu cuts load wrong, the first at byte %zu\n", wrong.size(), saved.size(),
                    wrong.front());
}

// Streams this kit never writes, each loaded into an instance that holds another state: refused,
// quietly, and nothing changed.
void MalformedStatesAreRefusedAndChangeNothing(const Vst3Module& module)
{
    const auto [saved, other] = TwoDifferentStates(module);
    const std::string text(saved.begin(), saved.end());
    auto withInserted = [&](const std::string& before, const std::string& inserted) {
        std::string edited = text;
        const std::size_t at = edited.find(before);
        REQUIRE(at != std::string::npos);
        return edited.insert(at, inserted);
    };
    auto without = [&](const std::string& part) {
        std::string edited = text;
        const std::size_t at = edited.find(part);
        REQUIRE(at != std::string::npos);
        return edited.erase(at, part.size());
    };
    // A key or a value as the stream holds it, with its zero byte.
    auto field = [](const char* chars) { return std::string(chars) + '\0'; };
    const std::string stray = field("stray") + field("text");
    std::string randomBehindTheBegin = field("__dpf_state_begin__");
    std::mt19937 random(20261214);
    while (randomBehindTheBegin.size() < 65536)
        randomBehindTheBegin += static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
    struct Case {
        const char* name;
        std::string stream;
    };
    const Case cases[] = {
        {"empty", ""},
        {"the end mark alone", field("\xfe")},
        {"a pair before the states", stray + text},
        {"a pair between the states and the parameters", withInserted("__dpf_parameters_begin__", stray)},
        {"a pair behind the parameters", withInserted("\xfe", stray)},
        {"a key without its value before the end mark", withInserted("\xfe", field("_in"))},
        {"the states never closed", without(field("__dpf_state_end__"))},
        {"the parameters never closed", without(field("__dpf_parameters_end__"))},
        {"the states opened again inside them", withInserted("__dpf_state_end__", field("__dpf_state_begin__"))},
        {"the states closed before they open", field("__dpf_state_end__") + text},
        {"the parameters closed twice", withInserted("\xfe", field("__dpf_parameters_end__"))},
        {"states behind the parameters",
         withInserted("\xfe", field("__dpf_state_begin__") + field("__dpf_state_end__"))},
        {"a program behind the states",
         withInserted("__dpf_parameters_begin__", field("__dpf_program__") + field("0"))},
        {"random bytes behind the marker that opens the states", randomBehindTheBegin},
    };
    for (const Case& c : cases) {
        const check::Scope scope(c.name);
        Vst3Plugin plugin(module);
        REQUIRE(LoadState(plugin, other) == V3_OK);
        CapturedOutput output("vst3_hostile_host_output.txt");
        const v3_result loaded = LoadState(plugin, std::vector<char>(c.stream.begin(), c.stream.end()));
        const std::string printed = output.Take();
        CHECK(loaded != V3_OK);
        CHECK_EQ(printed, "");
        CHECK(SavedState(plugin) == other);
    }
}

// The kit writes its end mark only where a key would start; a text that starts with the same
// byte is still a text, and a theme text is the plug-in's to judge. Such a state loads whole into
// an instance that holds another, whether the byte comes inside a read or starts one, and saves
// again byte for byte.
void ATextStartingWithTheEndMarkByteLoadsWhole(const Vst3Module& module)
{
    const auto [saved, other] = TwoDifferentStates(module);
    for (const std::string theme : {"\xfe", "\xfe{\"note\":\"saved\"}", "\xfe\xfe"}) {
        const std::vector<char> edited = WithStateText(saved, "theme", theme);
        const auto textAt = static_cast<int32_t>(StateTextOffset(edited, "theme"));
        for (const std::vector<int32_t>& pieces : {std::vector<int32_t>{}, std::vector<int32_t>{textAt, INT32_MAX}}) {
            const check::Scope scope("theme of " + std::to_string(theme.size()) + " bytes, "
                                     + (pieces.empty() ? "read at once" : "a read starting at the text"));
            Vst3Plugin plugin(module);
            REQUIRE(LoadState(plugin, other) == V3_OK);
            MemoryStream stream(pieces, edited);
            CapturedOutput output("vst3_hostile_host_output.txt");
            const v3_result loaded = plugin.LoadState(stream);
            const std::string printed = output.Take();
            CHECK(loaded == V3_OK);
            CHECK_EQ(printed, "");
            CHECK(SavedState(plugin) == edited);
        }
    }
}

// A theme text is the plug-in's to keep as it comes, and a theme file may carry any bytes after its
// closing brace: a state with 0xFF anywhere in its theme loads whole into an instance that holds
// another, read at once or in pieces, saves as the same bytes, and those load again.
void AnyByteInTheThemeComesBackWhole(const Vst3Module& module)
{
    const auto [saved, other] = TwoDifferentStates(module);
    for (const NamedThemeText& theme : ThemeTextsWithAnyByte()) {
        const std::vector<char> edited = WithStateText(saved, "theme", theme.text);
        for (const std::vector<int32_t>& pieces : {std::vector<int32_t>{}, std::vector<int32_t>{7}}) {
            const check::Scope scope(theme.name + (pieces.empty() ? ", read at once" : ", 7 bytes a read"));
            Vst3Plugin plugin(module);
            REQUIRE(LoadState(plugin, other) == V3_OK);
            MemoryStream read(pieces, edited);
            CHECK(plugin.LoadState(read) == V3_OK);
            const std::vector<char> again = SavedState(plugin);
            CHECK(again == edited);

            Vst3Plugin reloaded(module);
            CHECK(LoadState(reloaded, again) == V3_OK);
            CHECK(SavedState(reloaded) == edited);
        }
    }
}

// A host stream whose read reports more bytes than the plug-in asked for, or a negative count, gave
// nothing to trust: the load is refused and changes nothing, and the plug-in writes nothing past its
// buffer (the address-sanitized build shows that).
void AReadReportingMoreThanAskedIsRefused(const Vst3Module& module)
{
    const auto [saved, other] = TwoDifferentStates(module);
    struct Report {
        const char* name;
        std::function<int32_t(int32_t asked)> count;
    };
    const Report reports[] = {
        {"one byte more", [](int32_t asked) { return asked + 1; }},
        {"64 bytes more", [](int32_t asked) { return asked + 64; }},
        {"the largest count", [](int32_t) { return INT32_MAX; }},
        {"-1", [](int32_t) { return -1; }},
        {"the smallest count", [](int32_t) { return INT32_MIN; }},
    };
    for (const Report& report : reports) {
        const check::Scope scope(report.name);
        Vst3Plugin plugin(module);
        REQUIRE(LoadState(plugin, other) == V3_OK);
        MemoryStream read({}, saved);
        read.ReportOnLastRead(report.count);
        CHECK(plugin.LoadState(read) != V3_OK);
        CHECK(SavedState(plugin) == other);
    }
}

// A saved parameter value is a number, as the kit writes it. A text that is not one is no state this
// kit wrote: the stream is refused, quietly, and nothing changes. An infinite or out-of-range number
// is taken at the range's end, and the host's controller reads the value the plug-in holds.
void ParameterTextsAreNumbersWithinTheRange(const Vst3Module& module)
{
    const auto [saved, other] = TwoDifferentStates(module);
    for (const char* text : {"nan", "abc", "", "3abc"}) {
        const check::Scope scope(std::string("drive saved as \"") + text + "\"");
        Vst3Plugin plugin(module);
        REQUIRE(LoadState(plugin, other) == V3_OK);
        CapturedOutput output("vst3_hostile_host_output.txt");
        const v3_result loaded = LoadState(plugin, WithStateText(saved, "_drive", text));
        const std::string printed = output.Take();
        CHECK(loaded != V3_OK);
        CHECK_EQ(printed, "");
        CHECK(SavedState(plugin) == other);
    }

    // "drive" runs from -20 to 20 dB.
    struct AtAnEnd {
        const char* text;
        double plain;
    };
    for (const AtAnEnd end : {AtAnEnd{"inf", 20}, AtAnEnd{"-inf", -20}, AtAnEnd{"1e39", 20}, AtAnEnd{"-25", -20}}) {
        const check::Scope scope(std::string("drive saved as \"") + end.text + "\"");
        Vst3Plugin plugin(module);
        REQUIRE(LoadState(plugin, other) == V3_OK);
        CHECK(LoadState(plugin, WithStateText(saved, "_drive", end.text)) == V3_OK);
        const v3_param_id drive = plugin.ParamId("drive");
        auto* ctrl = v3_cpp_obj(plugin.Controller());
        CHECK_EQ(ctrl->normalised_parameter_to_plain(plugin.Controller(), drive,
                                                     ctrl->get_parameter_normalised(plugin.Controller(), drive)),
                 end.plain);
        CHECK_EQ(std::atof(StateTextOf(SavedState(plugin), "_drive").c_str()), end.plain);
    }
}

// A parameter's queue holds its points in the order the host gave them. Before the block a first
// point at frame 0 is applied; after it the parameter holds the queue's last point, whatever its
// offset and the order of the points before it.
void AfterABlockTheQueuesLastPointHolds(const Vst3Module& module)
{
    // "out" on its -30..6 dB range
    constexpr double kMinus12Db = 18.0 / 36.0;
    constexpr double kMinus18Db = 12.0 / 36.0;
    struct Point {
        int32_t offset;
        double normalised;
    };
    struct Case {
        const char* name;
        std::vector<Point> points;
        double heardDb;  // during the block; -6 dB is where MakeDry leaves it
        double afterDb;
    };
    const Case cases[] = {
        {"two points at frame 0", {{0, kMinus12Db}, {0, kMinus18Db}}, -12, -18},
        {"a later point first", {{100, kMinus18Db}, {0, kMinus12Db}}, -6, -12},
        {"one point at frame 0", {{0, kMinus12Db}}, -12, -12},
        {"frame 0, then a later point", {{0, kMinus12Db}, {100, kMinus18Db}}, -12, -18},
        {"one later point", {{100, kMinus18Db}}, -6, -18},
    };
    auto gain = [](double db) { return std::pow(10.0, db / 20.0); };
    for (const Case& c : cases) {
        const check::Scope scope(c.name);
        Vst3Plugin plugin(module);
        REQUIRE(plugin.Start(kRate, 128));
        MakeDry(plugin, 128);
        const v3_param_id out = plugin.ParamId("out");
        ParamChanges changes;
        for (const Point& point : c.points)
            changes.Add(out, point.offset, point.normalised);
        Block block(128);
        CHECK(block.Process(plugin, &changes) == V3_OK);
        CHECK(block.OutputIsInputTimes(gain(c.heardDb)));

        auto* ctrl = v3_cpp_obj(plugin.Controller());
        CHECK(std::fabs(ctrl->normalised_parameter_to_plain(plugin.Controller(), out,
                                                            ctrl->get_parameter_normalised(plugin.Controller(), out))
                        - c.afterDb)
              < 1e-9);
        Block next(128);
        CHECK(next.Process(plugin) == V3_OK);
        CHECK(next.OutputIsInputTimes(gain(c.afterDb)));
    }
}

// A host may set values on the controller and save at once, with no block in between; a
// restore of that state must give those values, not the ones before.
void ControllerValuesAreSavedWithoutABlock(const Vst3Module& module)
{
    struct Value {
        const char* title;
        double normalised;
    };
    const Value values[] = {{"in", 0.25}, {"mix", 0.5}, {"clipper", 0.0}, {"symmetry", 0.0}};
    for (const bool processedBefore : {false, true}) {
        const check::Scope scope(processedBefore ? "after a block" : "before any processing");
        Vst3Plugin plugin(module);
        if (processedBefore) {
            REQUIRE(plugin.Start(kRate, 64));
            Block block(64);
                REQUIRE(block.Process(plugin) == V3_OK);
        }
        auto* ctrl = v3_cpp_obj(plugin.Controller());
        for (const Value& v : values)
            REQUIRE(ctrl->set_parameter_normalised(plugin.Controller(), plugin.ParamId(v.title), v.normalised)
                    == V3_OK);
        MemoryStream saved;
        REQUIRE(plugin.SaveState(saved) == V3_OK);

        Vst3Plugin restored(module);
        MemoryStream read({}, saved.Bytes());
        REQUIRE(restored.LoadState(read) == V3_OK);
        auto* restoredCtrl = v3_cpp_obj(restored.Controller());
        for (const Value& v : values) {
            const check::Scope parameter(v.title);
            CHECK(std::fabs(restoredCtrl->get_parameter_normalised(restored.Controller(), restored.ParamId(v.title))
                            - v.normalised)
                  < 1e-6);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <module binary inside the skorvel.vst3 bundle>\n", argv[0]);
        return 2;
    }
    const Vst3Module module(argv[1]);
    return check::RunAll({
        {"blocks larger than prepared run in pieces", [&] { LargerBlocksThanPreparedRunInPieces(module); }},
        {"any largest block takes no memory and sounds the same",
         [&] { AnyLargestBlockTakesNoMemoryAndSoundsTheSame(module); }},
        {"process before setup is refused", [&] { ProcessBeforeSetupIsRefused(module); }},
        {"bad setups are refused and keep the last", [&] { BadSetupsAreRefusedAndKeepTheLast(module); }},
        {"legal blocks print nothing", [&] { LegalBlocksPrintNothing(module); }},
        {"unusable parameter changes are skipped alone", [&] { UnusableParameterChangesAreSkippedAlone(module); }},
        {"only one stereo bus each way is accepted", [&] { OnlyOneStereoBusEachWayIsAccepted(module); }},
        {"switched-off buses are silent or left alone", [&] { SwitchedOffBusesAreSilentOrLeftAlone(module); }},
        {"state load goes on past a 0xFE at a read boundary", [&] { StateLoadGoesOnPastA0xFeAtAReadBoundary(module); }},
        {"cut states are refused whole", [&] { CutStatesAreRefusedWhole(module); }},
        {"malformed states are refused and change nothing", [&] { MalformedStatesAreRefusedAndChangeNothing(module); }},
        {"a text starting with the end mark byte loads whole",
         [&] { ATextStartingWithTheEndMarkByteLoadsWhole(module); }},
        {"any byte in the theme comes back whole", [&] { AnyByteInTheThemeComesBackWhole(module); }},
        {"a read reporting more than asked is refused", [&] { AReadReportingMoreThanAskedIsRefused(module); }},
        {"parameter texts are numbers within the range", [&] { ParameterTextsAreNumbersWithinTheRange(module); }},
        {"after a block the queue's last point holds", [&] { AfterABlockTheQueuesLastPointHolds(module); }},
        {"controller values are saved without a block", [&] { ControllerValuesAreSavedWithoutABlock(module); }},
    });
}
