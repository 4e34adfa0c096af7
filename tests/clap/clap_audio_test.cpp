// The built module's audio under the conditions hosts create: sample rates, block sizes,
// buffer layouts, parameter events and activation cycles.
#include "ClapHost.hpp"
#include "CleanAudio.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>

namespace {

// The largest block any test hands the plug-in; every Activate call here passes it as the maximum
// frame count, and RandomBlocks never draws more.
constexpr uint32_t kMaxBlock = 4096;
// Frames at the start of the activation-cycle test whose output is not checked for exact silence,
// to allow for a fade-in from silence.
constexpr size_t kFadeInFrames = 256;
// Parameter ids 0 to 5 in this order, used as the clap_id of every ParamChange and ParamValue
// query below.
enum : clap_id { kIn, kOut, kDrive, kMix, kDcFilter, kClipper };

// Converts decibels to a linear factor as exp(k * db) with k = ln(10) / 20, i.e. 10^(db/20); for
// example 6 dB gives exp(0.6908), about 1.995, and -12 dB about 0.251.
float DbToGain(float db)
{
    return std::exp(0.115129255f * db);
}

// A block-size source that always returns the same count; ProcessSignal cuts the last block to
// what is left.
std::function<uint32_t()> Blocks(uint32_t frames)
{
    return [frames] { return frames; };
}

// Sizes drawn uniformly from 1 to kMaxBlock; the generator is seeded and captured by value, so the
// same seed always gives the same blocking and a failure can be replayed.
std::function<uint32_t()> RandomBlocks(uint32_t seed)
{
    return [rng = std::mt19937(seed)]() mutable {
        return std::uniform_int_distribution<uint32_t>(1, kMaxBlock)(rng);
    };
}

float Sine(double cyclesPerFrame, size_t n)
{
    // The phase is computed in double and only the result is narrowed to float, so the sample at a
    // given frame does not depend on how far the loop has run.
    return static_cast<float>(std::sin(2.0 * std::numbers::pi * cyclesPerFrame * static_cast<double>(n)));
}

// Far past full scale, then quiet, then subnormal samples, then silence: every range a host
// may send.
StereoSignal HostileSignal()
{
    // 3 * 4096 + 123 = 12411 frames, so a run in blocks of kMaxBlock ends in a short block; frames
    // from 10000 on stay at the zero the vectors start with.
    StereoSignal s(3 * kMaxBlock + 123);
    for (size_t n = 0; n < s.Frames(); ++n) {
        if (n < 6000) {
            // Peaks reach about 1.8 on the left and exactly 1.8 on the right, well past full
            // scale.
            s.left[n] = 1.1f * Sine(0.013, n) + 0.7f * Sine(0.171, n);
            s.right[n] = 1.8f * Sine(0.0021, n);
        } else if (n < 8000) {
            s.left[n] = 1e-3f * Sine(0.031, n);
            // The right channel is the left one inverted, so the two sides cancel when summed.
            s.right[n] = -s.left[n];
        } else if (n < 10000) {
            // 1e-39 is below the smallest normal float, so both channels carry subnormal values,
            // the left alternating in sign frame by frame.
            s.left[n] = (n % 2 ? 1.0f : -1.0f) * 1e-39f;
            s.right[n] = std::numeric_limits<float>::denorm_min();
        }
    }
    return s;
}

StereoSignal Sines(size_t frames, float amplitude)
{
    StereoSignal s(frames);
    for (size_t n = 0; n < frames; ++n) {
        s.left[n] = amplitude * Sine(0.0107, n);
        // A different frequency and a 17-frame phase offset keep the right channel from matching
        // the left.
        s.right[n] = amplitude * Sine(0.0443, n + 17);
    }
    return s;
}

class ClapAudioTest : public ::testing::Test {
protected:
    // One module is loaded per test; every instance a test creates comes from it.
    ClapModule module{SKORVEL_CLAP_PATH};
};

// Processing is frame by frame, so neither the block sizes nor the buffer layout may change a
// single bit of the output.
TEST_F(ClapAudioTest, EveryRateBlockSizeAndLayoutGivesTheSameCleanAudio)
{
    // Heavy drive, mostly wet and the clipper off, so the shaping path carries the hostile input.
    const std::vector<ParamChange> hotSettings = {
        {0, kDrive, 12.0}, {0, kMix, 0.7}, {0, kClipper, 0.0}};
    const StereoSignal input = HostileSignal();
    struct Blocking {
        const char* name;
        std::function<uint32_t()> next;
    };

    for (double rate : {44100.0, 48000.0, 96000.0, 192000.0, 22050.5, 123456.78}) {
        SCOPED_TRACE(::testing::Message() << rate << " Hz");
        ClapInstance reference(module, kPluginId);
        ASSERT_TRUE(reference.Activate(rate, kMaxBlock));
        // The reference for each rate is one fresh instance processing separate buffers in blocks
        // of kMaxBlock; every other blocking must match it bit for bit through StereoSignal's
        // exact vector comparison.
        const StereoSignal expected = reference.ProcessSignal(input, Blocks(kMaxBlock), BufferLayout::Separate,
                                                              hotSettings);
        EXPECT_TRUE(IsCleanAudio(expected));

        const Blocking blockings[] = {{"1", Blocks(1)},       {"17", Blocks(17)},     {"64", Blocks(64)},
                                      {"150", Blocks(150)},   {"2027", Blocks(2027)}, {"4096", Blocks(4096)},
                                      {"random", RandomBlocks(static_cast<uint32_t>(rate))}};
        for (const Blocking& blocking : blockings) {
            for (BufferLayout layout : {BufferLayout::Separate, BufferLayout::InPlace}) {
                SCOPED_TRACE(::testing::Message() << "blocks of " << blocking.name
                                                  << (layout == BufferLayout::InPlace ? ", in place" : ""));
                // A new instance for each case, so every run starts from the same state as the
                // reference.
                ClapInstance instance(module, kPluginId);
                ASSERT_TRUE(instance.Activate(rate, kMaxBlock));
                EXPECT_TRUE(instance.ProcessSignal(input, blocking.next, layout, hotSettings) == expected);
            }
        }
    }
}

TEST_F(ClapAudioTest, ParameterEventsChangeTheSound)
{
    const StereoSignal input = Sines(2000, 0.8f);
    // Each run uses a fresh instance at 48 kHz in 300-frame blocks and first checks that every
    // sent value reads back exactly.
    auto run = [&](const std::vector<ParamChange>& changes) {
        ClapInstance instance(module, kPluginId);
        EXPECT_TRUE(instance.Activate(48000.0));
        StereoSignal out = instance.ProcessSignal(input, Blocks(300), BufferLayout::Separate, changes);
        for (const ParamChange& change : changes)
            EXPECT_EQ(instance.ParamValue(change.id), change.value) << "parameter " << change.id;
        return out;
    };
    // The shaped path at unity output level without the clipper, which the cases compare with.
    const StereoSignal wet = run({{0, kClipper, 0.0}});
    ASSERT_TRUE(IsCleanAudio(wet));

    // An ASSERT inside this lambda only leaves the lambda, so checking stops at the first
    // mismatching frame of that case.
    auto expectEveryFrame = [](const StereoSignal& out, auto&& expected) {
        for (size_t n = 0; n < out.Frames(); ++n) {
            ASSERT_EQ(out.left[n], expected(0, n)) << "left " << n;
            ASSERT_EQ(out.right[n], expected(1, n)) << "right " << n;
        }
    };
    auto sample = [](const StereoSignal& s, int ch, size_t n) { return ch == 0 ? s.left[n] : s.right[n]; };
    // About 0.501, 1.496 and 0.251 as linear factors.
    const float gIn = DbToGain(-6.0f), gOut = DbToGain(3.5f), gQuiet = DbToGain(-12.0f);

    struct Case {
        const char* what;
        std::vector<ParamChange> changes;
        std::function<void(const StereoSignal&)> check;
    };
    const Case cases[] = {
        {"mix 0 with the clipper off passes the dry signal at the two levels",
         {{0, kMix, 0.0}, {0, kClipper, 0.0}, {0, kIn, -6.0}, {0, kOut, 3.5}},
         [&](const StereoSignal& out) {
             // The product is grouped as input times input gain, then times output gain, since
             // exact float equality only holds for the same rounding order.
             expectEveryFrame(out, [&](int ch, size_t n) { return (sample(input, ch, n) * gIn) * gOut; });
         }},
        {"the output level scales the shaped signal",
         {{0, kClipper, 0.0}, {0, kOut, -12.0}},
         [&](const StereoSignal& out) {
             expectEveryFrame(out, [&](int ch, size_t n) { return sample(wet, ch, n) * gQuiet; });
         }},
        {"drive pushes the signal further along the curve",
         {{0, kClipper, 0.0}, {0, kDrive, 20.0}},
         [&](const StereoSignal& out) {
             float largestChange = 0.0f;
             for (size_t n = 0; n < out.Frames(); ++n)
                 largestChange = std::max(largestChange, std::abs(out.left[n] - wet.left[n]));
             EXPECT_GT(largestChange, 0.1f);
         }},
        {"the clipper holds a hot output at full scale",
         {{0, kIn, 6.0}, {0, kOut, 6.0}, {0, kMix, 0.0}},
         [&](const StereoSignal& out) {
             float peak = 0.0f;
             for (size_t n = 0; n < out.Frames(); ++n)
                 peak = std::max({peak, std::abs(out.left[n]), std::abs(out.right[n])});
             EXPECT_EQ(peak, 1.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.check(run(c.changes));
    }
}

// What a validator's parameter fuzzing does: random values anywhere in each range, at random
// frames of random blocks.
TEST_F(ClapAudioTest, RandomParameterEventsKeepTheAudioClean)
{
    ClapInstance instance(module, kPluginId);
    ASSERT_TRUE(instance.Activate(44100.0, kMaxBlock));
    std::mt19937 rng(99);
    const StereoSignal input = HostileSignal();
    const uint32_t paramCount = instance.Params().count(&instance.Plugin());
    for (size_t done = 0; done < input.Frames();) {
        // Block lengths of 1 to 700 frames, cut so the last block ends at the signal's end.
        const uint32_t frames = std::min<uint32_t>(std::uniform_int_distribution<uint32_t>(1, 700)(rng),
                                                   static_cast<uint32_t>(input.Frames() - done));
        std::vector<ParamChange> changes;
        for (uint32_t i = 0; i < paramCount; ++i) {
            clap_param_info_t info{};
            ASSERT_TRUE(instance.Params().get_info(&instance.Plugin(), i, &info));
            std::uniform_real_distribution<double> value(info.min_value, info.max_value);
            // Stepped parameters are rounded to a whole value drawn within their range.
            const double v = info.flags & CLAP_PARAM_IS_STEPPED ? std::round(value(rng)) : value(rng);
            // One change per parameter per block, each at a random frame inside the block.
            changes.push_back({std::uniform_int_distribution<uint32_t>(0, frames - 1)(rng), info.id, v});
        }
        // Input events must reach the plug-in in time order, so the changes are sorted by frame.
        std::sort(changes.begin(), changes.end(),
                  [](const ParamChange& a, const ParamChange& b) { return a.frame < b.frame; });

        StereoSignal out(frames);
        const float* in[2] = {input.left.data() + done, input.right.data() + done};
        float* const outs[2] = {out.left.data(), out.right.data()};
        // Any status but an error is accepted; only the audio's cleanliness is checked.
        ASSERT_NE(instance.Process(in, outs, frames, changes), CLAP_PROCESS_ERROR);
        ASSERT_TRUE(IsCleanAudio(out)) << "block at frame " << done;
        done += frames;
    }
}

// A host may deactivate and reactivate at another rate at any time; silence must stay silent
// once the new instance's fade-in from silence is over.
TEST_F(ClapAudioTest, SilenceStaysSilentThroughActivationCycles)
{
    ClapInstance instance(module, kPluginId);
    const StereoSignal silence(1000);
    size_t framesSoFar = 0;
    // The same instance is reactivated at each rate in turn, ending on a rate it already had.
    for (double rate : {48000.0, 44100.0, 192000.0, 22050.5, 123456.78, 48000.0}) {
        SCOPED_TRACE(::testing::Message() << rate << " Hz");
        ASSERT_TRUE(instance.Activate(rate, kMaxBlock));
        const StereoSignal out = instance.ProcessSignal(silence, RandomBlocks(7));
        for (size_t n = 0; n < out.Frames(); ++n, ++framesSoFar) {
            if (framesSoFar < kFadeInFrames)
                continue;
            ASSERT_EQ(out.left[n], 0.0f) << n;
            ASSERT_EQ(out.right[n], 0.0f) << n;
        }
        // Deactivation before the next Activate, as a host must do to change the rate.
        instance.Deactivate();
    }

    // After all the cycles the instance must still handle hostile input cleanly at a new rate.
    ASSERT_TRUE(instance.Activate(96000.0, kMaxBlock));
    EXPECT_TRUE(IsCleanAudio(instance.ProcessSignal(HostileSignal(), Blocks(512))));
}

} // namespace
