// The editor's window-free parts: the display copy, the version stamp, the scale arithmetic
// and how "points" and "scale" state texts are taken.
#include "CurveModel.hpp"
#include "CurveVersion.hpp"
#include "EditorScale.hpp"
#include "Json.hpp"
#include "PointsIntake.hpp"
#include "PointsState.hpp"
#include "ScopeFeed.hpp"
#include "Settings.hpp"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kRing = 8192;

class ScopeFeedTest : public ::testing::Test {
protected:
    // Each ring entry holds its own position, so a copied trace shows where it was read.
    ScopeFeedTest()
    {
        for (std::size_t i = 0; i < kRing; ++i)
            ring[i].store(static_cast<float>(i));
    }

    std::array<std::atomic<float>, kRing> ring;
    std::atomic<std::uint64_t> count{0};
    std::array<float, 512> trace{};
};

TEST_F(ScopeFeedTest, CopiesTheNewestSamplesOldestFirstOnlyWhenTheCountMoved)
{
    struct Case {
        std::uint64_t lastSeen;
        std::uint64_t count;
        bool copies;
        float first;  // ring position of the first and the last trace entry
        float last;
    };
    const Case cases[] = {
        {0, 100, true, 7780.0f, 99.0f},             // fewer than 512 written: the start comes from the ring's end
        {100, 8192 + 1000, true, 488.0f, 999.0f},
        {(1ull << 32) + 5, (1ull << 32) + 5, false, -1.0f, -1.0f},
        {5, (1ull << 32) + 5, true, 8192 - 507.0f, 4.0f},  // equal low bits, still a new count
    };
    for (const Case& c : cases) {
        trace.fill(-1.0f);
        std::uint64_t lastSeen = c.lastSeen;
        count.store(c.count);
        EXPECT_EQ(CopyNewestScope(ring, count, lastSeen, trace), c.copies) << c.count;
        EXPECT_EQ(lastSeen, c.count);
        EXPECT_EQ(trace.front(), c.first) << c.count;
        EXPECT_EQ(trace.back(), c.last) << c.count;
    }
}

TEST_F(ScopeFeedTest, TraceIsContiguousAcrossTheRingsEnd)
{
    std::uint64_t lastSeen = 0;
    count.store(100);
    ASSERT_TRUE(CopyNewestScope(ring, count, lastSeen, trace));
    EXPECT_EQ(trace[411], 8191.0f);
    EXPECT_EQ(trace[412], 0.0f);
}

TEST(CurveVersion, NeverRepeatsTheVersionItReplaces)
{
    EXPECT_EQ(NextCurveVersion(10, 10), 11u);
    EXPECT_EQ(NextCurveVersion(10, 20), 20u);
    // A clock set back may give an older version; only the last one is avoided.
    EXPECT_EQ(NextCurveVersion(10, 5), 5u);
}

TEST(EditorScaleTest, WindowFactorTimesMultiplierGivesScaleAndWindow)
{
    struct Case {
        double factor;
        std::int32_t index;
        float scale;
        WindowSize window;
    };
    const Case cases[] = {
        {1.0, 1, 1.0f, {500, 530}},
        {1.0, 0, 0.5f, {250, 265}},
        {1.5, 1, 1.5f, {750, 795}},
        {1.0, 2, 1.25f, {625, 662}},
        {1.25, 7, 3.75f, {1875, 1987}},
        {1.0, 5, 2.0f, {1000, 1060}},
        {2.0, 8, 2.0f, {1000, 1060}},  // outside the table: the window factor alone
        {1.0, -1, 1.0f, {500, 530}},
    };
    for (const Case& c : cases) {
        const float scale = EditorScale(c.factor, c.index);
        EXPECT_EQ(scale, c.scale) << c.factor << " " << c.index;
        EXPECT_EQ(EditorWindowSize(scale), c.window) << c.factor << " " << c.index;
    }
}

TEST(ScaleStateText, NamesAnIndexOrTheDefault)
{
    struct Case {
        const char* text;
        std::int32_t index;
    };
    const Case cases[] = {
        {"3", 3}, {" 2", 2}, {"", 1}, {"x", 1}, {"3x", 3}, {"9", 1}, {"-1", 1}, {"05", 5}, {"1e0", 1}, {"7", 7},
        {"007", 0}, {"020", 2}, {"-05", 5}, {"5e", 5}, {"2e-1", 2}, {"30e-1", 1}, {"1e1", 1}, {"3.5", 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScaleIndexFromText(c.text), c.index) << '"' << c.text << '"';
}

class PointsIntakeTest : public ::testing::Test {
protected:
    std::string Text(std::uint64_t version) { return json::Write(PointsState{version, DefaultCurve()}); }

    CurvePoints staged{CurvePoint{77, {0.5f, 0.5f}, 0.0f, false, false, false, {0.0f, 0.0f}, false}};
};

TEST_F(PointsIntakeTest, TakesACurveUnlessItIsTheOneShown)
{
    struct Case {
        std::string text;
        std::uint64_t version;
        bool showing;
        bool taken;
        std::uint64_t versionAfter;
        std::size_t stagedPoints;
    };
    const Case cases[] = {
        {Text(0), 0, false, true, 0, 4},       // a fresh editor takes the default curve at version 0
        {Text(7), 7, true, false, 7, 1},       // the curve it shows already
        {Text(7), 7, false, true, 7, 4},       // same version, but nothing shown yet
        {Text(9), 7, true, true, 9, 4},
        {"{}", 0, true, false, 0, 1},
        {"{}", 5, true, true, 0, 0},
        {json::Write(DefaultCurve()), 7, true, true, 8, 4},  // a bare list counts as the next version
        {"xyz", 7, true, false, 7, 1},
        {R"([{"id":1,"pos":{"x":0)", 7, true, false, 7, 1},  // a broken list leaves nothing half read
        {"", 7, false, false, 7, 1},
    };
    for (const Case& c : cases) {
        CurvePoints list = staged;
        std::uint64_t version = c.version;
        EXPECT_EQ(TakePointsText(c.text.c_str(), version, c.showing, list), c.taken) << c.text;
        EXPECT_EQ(version, c.versionAfter) << c.text;
        EXPECT_EQ(list.size(), c.stagedPoints) << c.text;
    }
}

}  // namespace
