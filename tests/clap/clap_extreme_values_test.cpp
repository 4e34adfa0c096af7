// Finite values at the far ends of what a host or a saved project can hold: levels and mix far
// outside their ranges, and curve points as large as a float goes. The sound stays finite.
#include "ClapHost.hpp"
#include "KitStream.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

enum : clap_id { kIn, kOut, kDrive, kMix, kDcFilter, kClipper, kSymmetry };

StereoSignal Sine(size_t frames, float amplitude)
{
    StereoSignal s(frames);
    for (size_t n = 0; n < frames; ++n) {
        s.left[n] = amplitude * static_cast<float>(std::sin(0.07 * static_cast<double>(n)));
        s.right[n] = -0.5f * s.left[n];
    }
    return s;
}

void ExpectFinite(const StereoSignal& out)
{
    for (size_t n = 0; n < out.Frames(); ++n)
        ASSERT_TRUE(std::isfinite(out.left[n]) && std::isfinite(out.right[n])) << "frame " << n;
}

// A restored project whose curve alternates between -3e38 and +3e38: finite in the text, and
// far beyond the table's float range once a segment's rise is taken.
TEST(ClapExtremeValues, ACurveOfHugeLevelsKeepsTheOutputFinite)
{
    const ClapModule module{SKORVEL_CLAP_PATH};
    const std::string hugeCurve = R"({"version":77,"points":[{"pos":{"x":-1,"y":-3E38}},)"
                                  R"({"pos":{"x":0,"y":3E38},"tension":0.5},{"pos":{"x":1,"y":-3E38}}]})";
    const float gIn = std::exp(0.115129255f * 3.0f);
    const float gOut = std::exp(0.115129255f * -4.0f);
    for (const double mix : {1.0, 0.0}) {
        SCOPED_TRACE(::testing::Message() << "mix " << mix);
        ClapInstance instance(module, kPluginId);
        ASSERT_TRUE(instance.Activate(48000.0));
        instance.ProcessSignal(StereoSignal(64), [] { return 64u; }, BufferLayout::Separate,
                               {{0, kIn, 3}, {0, kOut, -4}, {0, kMix, mix}, {0, kClipper, 0}});
        KitTexts texts = SplitKitStream(SavedState(instance));
        StateText(texts, "points") = hugeCurve;
        ASSERT_TRUE(instance.LoadState(JoinKitStream(texts)));

        StereoSignal in = Sine(4096, 0.8f);
        std::fill(in.left.begin() + 2048, in.left.end(), 0.0f); // and silence after the sine
        std::fill(in.right.begin() + 2048, in.right.end(), 0.0f);
        const StereoSignal out = instance.ProcessSignal(in, [] { return 256u; });
        ExpectFinite(out);
        if (mix == 0.0) {
            for (size_t n = 0; n < in.Frames(); ++n) {
                ASSERT_EQ(out.left[n], (in.left[n] * gIn) * gOut) << "frame " << n;
                ASSERT_EQ(out.right[n], (in.right[n] * gIn) * gOut) << "frame " << n;
            }
        }
    }
}

// The processor keeps a value outside the range as the host sent it, and sounds as at the
// range's nearer end. Both roads a CLAP host sends values by: a block's events and a flush.
TEST(ClapExtremeValues, LevelsAndMixBeyondTheirRangesSoundAsTheRangesEnds)
{
    const ClapModule module{SKORVEL_CLAP_PATH};
    struct Case {
        clap_id id;
        double value;
        double rangeEnd;
    };
    const Case cases[] = {
        {kIn, 800, 6},      {kIn, -1e30, -20},   {kIn, 1e30, 6},      {kOut, 800, 6},
        {kOut, -1e30, -30}, {kOut, 1e30, 6},     {kDrive, 800, 20},   {kDrive, -1e30, -20},
        {kDrive, 1e30, 20}, {kMix, 1e30, 1},     {kMix, -1e30, 0},    {kMix, -800, 0},
    };
    const StereoSignal in = Sine(1024, 0.5f);
    for (const bool flush : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "parameter " << c.id << " at " << c.value
                                              << (flush ? ", flushed" : ", in a block"));
            StereoSignal outputs[2];
            for (const double value : {c.value, c.rangeEnd}) {
                ClapInstance instance(module, kPluginId);
                ASSERT_TRUE(instance.Activate(48000.0));
                // The clipper off and the mix half way, so that no limit hides a difference.
                std::vector<ParamChange> changes = {{0, kClipper, 0}, {0, kMix, 0.5}, {0, c.id, value}};
                if (flush) {
                    instance.Flush(HostEvents(changes));
                    changes.clear();
                }
                outputs[value == c.rangeEnd] = instance.ProcessSignal(in, [] { return 128u; },
                                                                      BufferLayout::Separate, changes);
                EXPECT_EQ(instance.ParamValue(c.id), static_cast<double>(static_cast<float>(value)));
            }
            ExpectFinite(outputs[0]);
            EXPECT_TRUE(outputs[0] == outputs[1]);
        }
    }
}

} // namespace
