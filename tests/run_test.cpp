// The audio callback: the signal path, the curve intake and the display ring.
#include "HalfBand.hpp"
#include "ProcessorHarness.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

std::vector<float> Sine(size_t frames, float amplitude, float step = 0.05f)
{
    std::vector<float> s(frames);
    for (size_t n = 0; n < frames; ++n)
        s[n] = amplitude * std::sin(step * static_cast<float>(n));
    return s;
}

std::vector<float> Constant(size_t frames, float value) { return std::vector<float>(frames, value); }

CurvePoint At(float x, float y)
{
    CurvePoint p{};
    p.pos = {x, y};
    return p;
}

std::shared_ptr<UIData> Snapshot(std::uint64_t version, CurvePoints points)
{
    auto s = std::make_shared<UIData>();
    s->version = version;
    s->points = std::move(points);
    return s;
}

// A processor running at 48 kHz with both switches off, so the shaped path reaches the
// output untouched at mix 1.
struct Plain : ProcessorHarness {
    Plain()
    {
        (*this)->setParameterValue(kParamDcFilter, 0.0f);
        (*this)->setParameterValue(kParamClipper, 0.0f);
        Exporter().activate();
    }
};

TEST(Run, NewProcessorFadesInFromSilence)
{
    Plain p;
    const auto out = p.Run(Constant(300, 0.5f), Constant(300, 0.5f));
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(p.Internals().crossfadeCounter, 256);
    // Half way through the fade the output is about half the settled value.
    EXPECT_NEAR(out[128] / out[299], 128.0f / 255.0f, 0.02f);
}

TEST(Run, DefaultCurveIsTheResamplerChainAlone)
{
    Plain p;
    const auto in = Sine(2048, 0.8f, 0.02f);
    const auto out = p.Run(in, in);

    halfband::Upsampler2x up[2];
    halfband::Downsampler2x down[2];
    for (int s = 0; s < 2; ++s) {
        up[s].set_coefs(p.Internals().halfBandCoefs);
        down[s].set_coefs(p.Internals().halfBandCoefs);
    }
    for (size_t n = 0; n < in.size(); ++n) {
        float a[2], q[4], d[2];
        up[0].process_sample(a[0], a[1], in[n]);
        up[1].process_sample(q[0], q[1], a[0]);
        up[1].process_sample(q[2], q[3], a[1]);
        d[0] = down[0].process_sample(&q[0]);
        d[1] = down[0].process_sample(&q[2]);
        const float chain = down[1].process_sample(d);
        if (n >= 512) { // past the fade-in and the filters' ringing after it
            ASSERT_NEAR(out[n], chain, 2e-5f) << n;
        }
    }
}

TEST(Run, MixZeroIsTheLevelledInput)
{
    ProcessorHarness p;
    p->setParameterValue(kParamClipper, 0.0f);
    p->setParameterValue(kParamMix, 0.0f);
    p->setParameterValue(kParamIn, 3.0f);
    p->setParameterValue(kParamOut, -7.5f);
    p->setParameterValue(kParamDrive, 20.0f);
    p.Exporter().activate();
    const auto in = Sine(700, 1.3f);
    const float gIn = std::exp(0.115129255f * 3.0f);
    const float gOut = std::exp(0.115129255f * -7.5f);
    const auto out = p.Run(in, in);
    for (size_t n = 0; n < in.size(); ++n)
        ASSERT_EQ(out[n], (in[n] * gIn) * gOut) << n;
}

TEST(Run, ClipperBoundsTheOutput)
{
    ProcessorHarness p;
    p->setParameterValue(kParamOut, 6.0f);
    p->setParameterValue(kParamMix, 0.5f);
    p.Exporter().activate();
    std::vector<float> right;
    const auto left = p.Run(Sine(3000, 1.0f), Sine(3000, -1.0f), &right);
    for (size_t n = 0; n < left.size(); ++n) {
        ASSERT_LE(std::fabs(left[n]), 1.0f);
        ASSERT_LE(std::fabs(right[n]), 1.0f);
    }
}

TEST(Run, OverdrivenConstantsSettleOnTheEndEntries)
{
    for (float level : {1.5f, -1.5f}) {
        Plain p;
        p->PublishUiData(Snapshot(1, {At(-1, -0.6f), At(1, 0.9f)}));
        const auto out = p.Run(Constant(4000, level), Constant(4000, level));
        const float expected = level > 0 ? p.Internals().curveTable[2047] : p.Internals().curveTable[0];
        EXPECT_NEAR(out.back(), expected, 1e-5f) << level;
    }
}

TEST(Run, NonFiniteInputStaysInsideTheTableAndRecovers)
{
    Plain p;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> bad = Sine(200, 0.5f);
    bad[10] = nan;
    bad[11] = inf;
    bad[12] = -inf;
    p->setParameterValue(kParamMix, 1.0f);
    p.Run(bad, bad); // under the address sanitizer, an index outside the table is caught here
    for (int ch = 0; ch < 2; ++ch)
        for (int stage = 0; stage < 2; ++stage) {
            EXPECT_TRUE(p.Internals().upsamplers[ch][stage].has_finite_state());
            EXPECT_TRUE(p.Internals().downsamplers[ch][stage].has_finite_state());
        }
    const auto out = p.Run(Sine(200, 0.5f), Sine(200, 0.5f));
    for (float v : out)
        ASSERT_TRUE(std::isfinite(v));
}

// A curve whose rise goes far beyond float range, at mix 1 with the clipper off and the DC
// filter on: every frame stays finite, while it fades in, while it is in force, and while a
// sane curve replaces it.
TEST(Run, ACurveOfHugeLevelsKeepsTheShapedPathFinite)
{
    ProcessorHarness p;
    p->setParameterValue(kParamClipper, 0.0f);
    p.Exporter().activate();
    ASSERT_TRUE(p.Internals().dcFilter);
    for (const CurvePoints& curve : {CurvePoints{At(-1, -3e38f), At(1, 3e38f)}, CurvePoints{At(-1, -1), At(1, 1)}}) {
        p->PublishUiData(Snapshot(p.Internals().pointsVersion + 1, curve));
        std::vector<float> right;
        const auto left = p.Run(Sine(1024, 0.5f), Sine(1024, 0.5f), &right);
        for (size_t n = 0; n < left.size(); ++n)
            ASSERT_TRUE(std::isfinite(left[n]) && std::isfinite(right[n])) << n;
    }
}

// A few bad samples early in a long block must not hold the wet path on entry 0 until the
// block ends: once the filters have settled, the output is that of the same input with the
// bad samples silenced. The resamplers settle within a few hundred frames; the DC filter's
// 15 Hz corner needs a few thousand to forget the short glitch itself.
TEST(Run, NonFiniteInputMattersOnlyUntilTheNextChunk)
{
    struct Case {
        float dcFilter;
        size_t settled;
    };
    for (const Case c : {Case{0.0f, 512}, Case{1.0f, 3072}}) {
        ProcessorHarness broken, clean;
        for (ProcessorHarness* p : {&broken, &clean}) {
            (*p)->setParameterValue(kParamDcFilter, c.dcFilter);
            p->Exporter().activate();
            p->Run(Sine(512, 0.5f), Sine(512, 0.5f));
        }
        auto bad = Sine(4096, 0.5f, 0.013f);
        auto silenced = bad;
        for (size_t n = 20; n < 24; ++n) {
            bad[n] = std::numeric_limits<float>::quiet_NaN();
            silenced[n] = 0.0f;
        }
        const auto out = broken.Run(bad, bad);
        const auto expected = clean.Run(silenced, silenced);
        for (size_t n = c.settled; n < out.size(); ++n)
            ASSERT_NEAR(out[n], expected[n], 1e-3f)
                << "frame " << n << ", DC filter " << c.dcFilter;
    }
}

TEST(Run, ScopeRingCountsFrames)
{
    Plain p;
    std::vector<float> right;
    auto first = p.Run(Sine(100, 0.5f), Sine(100, 0.25f), &right);
    EXPECT_EQ(p->scopeWriteCount.load(), 100u);
    first = p.Run(Sine(28, 0.5f), Sine(28, 0.25f), &right);
    EXPECT_EQ(p->scopeWriteCount.load(), 128u);
    EXPECT_EQ(p->scopeBuffer[127].load(), (first[27] + right[27]) * 0.5f);
    p.Run(Sine(150, 0.5f), Sine(150, 0.5f));
    EXPECT_EQ(p->scopeWriteCount.load(), 278u);
    p.Run({}, {});
    EXPECT_EQ(p->scopeWriteCount.load(), 278u);
}

TEST(Run, SnapshotsRestartTheCrossfadeAndOnlyNewVersionsAreAnnounced)
{
    Plain p;
    p.Run(Constant(300, 0.0f), Constant(300, 0.0f));
    ASSERT_EQ(p.Internals().crossfadeCounter, 256);

    struct Case {
        std::uint64_t version;
        CurvePoints points;
        size_t updates;
    };
    const CurveTable before = p.Internals().curveTable;
    const Case cases[] = {
        {0, {At(-1, -1), At(0.5f, 0.2f), At(1, 1)}, 0}, // same version: a drag in progress
        {7, {At(-1, -1), At(0.5f, 0.3f), At(1, 1)}, 1},  // a finished edit
        {7, {}, 1},                                      // empty: table kept, fade restarted
    };
    for (const Case& c : cases) {
        const CurveTable lastBuilt = p.Internals().curveTable;
        p->PublishUiData(Snapshot(c.version, c.points));
        p.Run(Constant(10, 0.0f), Constant(10, 0.0f));
        EXPECT_EQ(p.Internals().crossfadeCounter, 10);
        EXPECT_EQ(p.Internals().previousCurveTable, lastBuilt);
        EXPECT_EQ(p.Internals().pointsVersion, c.version);
        EXPECT_EQ(p.stateUpdates.size(), c.updates);
        CurveTable expected = lastBuilt;
        RebuildCurveTable(expected, c.points);
        EXPECT_EQ(p.Internals().curveTable, expected);
    }
    EXPECT_NE(p.Internals().curveTable, before);
    ASSERT_EQ(p.stateUpdates.size(), 1u);
    EXPECT_EQ(p.stateUpdates[0].rfind("points={\"version\":7,", 0), 0u) << p.stateUpdates[0];
}

TEST(Run, OnePointSnapshotSettlesOnItsY)
{
    Plain p;
    p->PublishUiData(Snapshot(3, {At(0.1f, 0.25f)}));
    const auto out = p.Run(Sine(3000, 0.9f), Sine(3000, 0.9f));
    EXPECT_NEAR(out.back(), 0.25f, 1e-5f);
}

TEST(Run, StagedPointsSwitchWithoutAFadeOrJoinTheRunningOne)
{
    const std::string text = R"({"version":9,"points":[{"pos":{"x":-1,"y":0.5}},{"pos":{"x":1,"y":-0.5}}]})";
    CurveTable staged{};
    RebuildCurveTable(staged, {At(-1, 0.5f), At(1, -0.5f)});

    Plain idle;
    idle.Run(Constant(300, 0.0f), Constant(300, 0.0f));
    idle->setState("points", text.c_str());
    idle.Run(Constant(5, 0.0f), Constant(5, 0.0f));
    EXPECT_EQ(idle.Internals().curveTable, staged);
    EXPECT_EQ(idle.Internals().crossfadeCounter, 256);
    EXPECT_TRUE(idle.stateUpdates.empty());

    Plain fading;
    fading.Run(Constant(100, 0.0f), Constant(100, 0.0f));
    const CurveTable lastBuilt = fading.Internals().curveTable;
    fading->setState("points", text.c_str());
    fading.Run(Constant(5, 0.0f), Constant(5, 0.0f));
    EXPECT_EQ(fading.Internals().curveTable, staged);
    EXPECT_EQ(fading.Internals().previousCurveTable, lastBuilt);
    EXPECT_EQ(fading.Internals().crossfadeCounter, 105);
}

// A restore and an editor hand-over that wait for the same block: the later one is put in force.
// The editor takes a restored curve in at once, so a hand-over after a restore is an edit of it.
TEST(Run, TheLaterOfARestoreAndAHandOverTakesTheBlock)
{
    const char* restored = R"({"version":4,"points":[{"pos":{"x":0,"y":0.1}}]})";
    {
        SCOPED_TRACE("a hand-over, then a restore");
        Plain p;
        p->PublishUiData(Snapshot(8, {At(0, 0.7f)}));
        p->setState("points", restored);
        p.Run(Constant(5, 0.0f), Constant(5, 0.0f));
        EXPECT_EQ(p.Internals().pointsVersion, 4u);
        ASSERT_EQ(p.Internals().points.size(), 1u);
        EXPECT_EQ(p.Internals().points[0].pos.y, 0.1f);
        EXPECT_EQ(p.Internals().curveTable[0], 0.1f);
        EXPECT_EQ(p.Internals().previousCurveTable[0], 0.7f);
        EXPECT_TRUE(p.stateUpdates.empty());
    }
    {
        SCOPED_TRACE("a restore, then a hand-over");
        Plain p;
        p->setState("points", restored);
        p->PublishUiData(Snapshot(8, {At(0, 0.7f)}));
        p.Run(Constant(5, 0.0f), Constant(5, 0.0f));
        EXPECT_EQ(p.Internals().pointsVersion, 8u);
        ASSERT_EQ(p.Internals().points.size(), 1u);
        EXPECT_EQ(p.Internals().points[0].pos.y, 0.7f);
        EXPECT_EQ(p.Internals().curveTable[0], 0.7f);
        EXPECT_FALSE(p.Internals().stagedPointsReady);
    }
}

TEST(Run, InactiveRunTakesCurvesButWritesNothing)
{
    Plain p;
    p->deactivate();
    p->PublishUiData(Snapshot(2, {At(0, 0.3f)}));
    std::vector<float> in = Sine(64, 0.5f), left(64, 42.0f), right(64, 42.0f);
    const float* ins[2] = {in.data(), in.data()};
    float* outs[2] = {left.data(), right.data()};
    p->run(ins, outs, 64);
    EXPECT_EQ(p.Internals().pointsVersion, 2u);
    EXPECT_EQ(p.Internals().curveTable[5], 0.3f);
    for (size_t n = 0; n < 64; ++n)
        ASSERT_TRUE(left[n] == 42.0f && right[n] == 42.0f);
    EXPECT_EQ(p->scopeWriteCount.load(), 0u);
}

TEST(Run, InPlaceBuffersGiveTheSameOutput)
{
    Plain a, b;
    const auto in = Sine(500, 0.7f);
    std::vector<float> aRight;
    const auto aLeft = a.Run(in, in, &aRight);
    std::vector<float> left = in, right = in;
    const float* ins[2] = {left.data(), right.data()};
    float* outs[2] = {left.data(), right.data()};
    b->run(ins, outs, 500);
    EXPECT_EQ(left, aLeft);
    EXPECT_EQ(right, aRight);
}

TEST(HandOver, OnlyTheNewestSnapshotReachesRunAndReplacedOnesAreFreed)
{
    Plain p;
    auto first = Snapshot(1, {At(0, 0.1f)});
    auto second = Snapshot(2, {At(0, 0.2f)});
    std::weak_ptr<UIData> firstWatch = first, secondWatch = second;
    p->PublishUiData(std::move(first));
    p->PublishUiData(std::move(second));
    EXPECT_TRUE(firstWatch.expired()); // never taken: let go at once
    p.Run(Constant(4, 0.0f), Constant(4, 0.0f));
    EXPECT_EQ(p.Internals().pointsVersion, 2u);

    // Taken by run, then replaced: released once run has finished another intake.
    p->PublishUiData(Snapshot(3, {At(0, 0.3f)}));
    EXPECT_FALSE(secondWatch.expired());
    p.Run(Constant(4, 0.0f), Constant(4, 0.0f));
    p->PublishUiData(Snapshot(4, {At(0, 0.4f)}));
    EXPECT_TRUE(secondWatch.expired());
}

TEST(HandOver, DestroyingTheProcessorFreesAWaitingSnapshot)
{
    std::weak_ptr<UIData> watch;
    {
        Plain p;
        auto s = Snapshot(1, {At(0, 0.1f)});
        watch = s;
        p->PublishUiData(std::move(s));
        EXPECT_FALSE(watch.expired());
    }
    EXPECT_TRUE(watch.expired());
}

} // namespace
