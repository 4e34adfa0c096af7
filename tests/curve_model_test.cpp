// The curve table and the segment formula.
#include "CurveModel.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace {

CurvePoint At(float x, float y, float tension = 0.0f)
{
    CurvePoint p{};
    p.pos = {x, y};
    p.tension = tension;
    return p;
}

CurveTable Build(const CurvePoints& points)
{
    CurveTable table{};
    RebuildCurveTable(table, points);
    return table;
}

TEST(CurveModel, DefaultCurveTable)
{
    const CurveTable t = Build(DefaultCurve());
    EXPECT_EQ(t[0], -1.0f);
    EXPECT_EQ(t[2047], 1.0f);
    EXPECT_NEAR(t[1023], -0.000478515f, 5e-10f);
    EXPECT_NEAR(t[1024], 0.000478515f, 5e-10f);
    EXPECT_EQ(t[1023] + t[1024], 0.0f); // the centre removal had nothing to remove
    EXPECT_NEAR(t[1], -0.99902296f, 1e-7f);
    EXPECT_NEAR(t[2046], 0.99902296f, 1e-7f);
    for (size_t i = 0; i < kCurveTableSize; ++i)
        ASSERT_NEAR(t[i], CurveTableInput(i), 1.01e-5f) << i; // 0.00001 plus rounding
}

TEST(CurveModel, DefaultCurvePoints)
{
    const CurvePoints d = DefaultCurve();
    ASSERT_EQ(d.size(), 4u);
    const float xs[] = {-1.0f, -0.00001f, 0.00001f, 1.0f};
    const float ys[] = {-1.0f, 0.0f, 0.0f, 1.0f};
    const std::uint64_t ids[] = {1, 2, 2, 1};
    const bool locked[] = {true, false, false, true};
    const bool mirror[] = {false, false, true, true};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(d[i].id, ids[i]);
        EXPECT_EQ(d[i].pos.x, xs[i]);
        EXPECT_EQ(d[i].pos.y, ys[i]);
        EXPECT_EQ(d[i].tension, 0.0f);
        EXPECT_EQ(d[i].xLocked, locked[i]);
        EXPECT_EQ(d[i].isMirror, mirror[i]);
        EXPECT_FALSE(d[i].highlighted || d[i].highlightedCurve);
    }
}

TEST(CurveModel, TensionCurveValues)
{
    struct Case {
        float t, tension, expected, tolerance;
    };
    const Case cases[] = {
        {0.5f, 1.0f, 0.999f, 1e-6f},    {0.5f, -1.0f, 0.001f, 1e-6f},   {0.5f, 0.5f, 0.75f, 1e-6f},
        {0.25f, 0.5f, 0.4755f, 1e-4f},  {0.5f, 5.0f, 0.999f, 1e-6f},    {0.5f, -7.0f, 0.001f, 1e-6f},
        {0.3f, 0.0f, 0.3f, 0.0f},       {0.3f, 0.0000015f, 0.3f, 0.0f}, {0.3f, -0.0000015f, 0.3f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(TensionCurve(c.t, c.tension), c.expected, c.tolerance) << c.t << " " << c.tension;
    for (float tension : {-1.0f, -0.3f, 0.0f, 0.7f, 1.0f}) {
        EXPECT_NEAR(TensionCurve(0.0f, tension), 0.0f, 1e-7f);
        EXPECT_NEAR(TensionCurve(1.0f, tension), 1.0f, 1e-6f);
    }
}

TEST(CurveModel, OnePointFillsTheTableWithoutCentreRemoval)
{
    const CurveTable t = Build({At(0.2f, 0.3f)});
    for (float v : t)
        ASSERT_EQ(v, 0.3f);
}

TEST(CurveModel, EmptyListKeepsTheTable)
{
    CurveTable t{};
    t.fill(0.25f);
    RebuildCurveTable(t, {});
    for (float v : t)
        ASSERT_EQ(v, 0.25f);
}

TEST(CurveModel, StraightDiagonal)
{
    const CurveTable t = Build({At(-1, -1), At(1, 1)});
    EXPECT_NEAR(t[1023], -0.00048852f, 1e-8f);
    EXPECT_NEAR(t[1024], 0.00048852f, 1e-8f);
    for (size_t i = 0; i < kCurveTableSize; ++i)
        ASSERT_NEAR(t[i], CurveTableInput(i), 1e-6f);
}

TEST(CurveModel, VerticalStepTakesTheFirstPointAtItsX)
{
    // A step exactly on entry 1500's input: that entry takes the first point's y, the entries
    // around it follow the segment into the step and the one out of it.
    const float xs = CurveTableInput(1500);
    const CurveTable t = Build({At(-1, -1), At(xs, -0.5f), At(xs, 0.8f), At(1, 1)});
    auto into = [xs](float x) { return -1.0f + 0.5f * (x + 1.0f) / (xs + 1.0f); };
    auto outOf = [xs](float x) { return 0.8f + 0.2f * (x - xs) / (1.0f - xs); };
    const float c = (into(CurveTableInput(1023)) + into(CurveTableInput(1024))) * 0.5f;
    EXPECT_NEAR(t[1499], into(CurveTableInput(1499)) - c, 1e-6f);
    EXPECT_NEAR(t[1500], -0.5f - c, 1e-6f);
    EXPECT_NEAR(t[1501], outOf(CurveTableInput(1501)) - c, 1e-6f);
}

TEST(CurveModel, UnsortedListStillFillsTheTable)
{
    // x runs 0.5 -> -0.5 -> 1: every entry up to 0.5 takes the first point's y, the last
    // entry the last point's y, and the entries between lie on the one segment that rises
    // over them, (-0.5, 0.4) -> (1, -0.6). The centre entries are 0.2, so 0.2 is removed.
    const CurveTable t = Build({At(0.5f, 0.2f), At(-0.5f, 0.4f), At(1.0f, -0.6f)});
    EXPECT_NEAR(t[0], 0.0f, 1e-7f);
    EXPECT_NEAR(t[1535], 0.0f, 1e-7f);
    EXPECT_NEAR(t[2047], -0.8f, 1e-7f);
    const float x = CurveTableInput(1800);
    EXPECT_NEAR(t[1800], 0.4f - (x + 0.5f) / 1.5f - 0.2f, 1e-6f);
}

// Finite levels as large as a float holds overflow a segment's rise or the centre removal;
// a damaged project must still give a table the audio path can use.
TEST(CurveModel, HugeFiniteLevelsGiveAFiniteTable)
{
    constexpr float kMax = std::numeric_limits<float>::max();
    const struct {
        const char* name;
        CurvePoints points;
    } cases[] = {
        {"alternating", {At(-1, -3e38f), At(0, 3e38f), At(1, -3e38f)}},
        {"bent", {At(-1, -kMax, 0.7f), At(-0.2f, kMax, -1), At(0.4f, -kMax), At(1, kMax)}},
        {"unsorted", {At(0.5f, kMax), At(-0.5f, -kMax), At(1, kMax)}},
        {"huge x too", {At(-kMax, -kMax), At(kMax, kMax)}},
        {"one point", {At(0, -kMax)}},
    };
    for (const auto& c : cases) {
        const CurveTable t = Build(c.points);
        for (size_t i = 0; i < kCurveTableSize; ++i)
            ASSERT_TRUE(std::isfinite(t[i]) && std::fabs(t[i]) <= 2e6f) << c.name << ", entry " << i;
    }
}

} // namespace

namespace {

// The table entry by the plain definition: the first segment that covers x, searched from
// the start of the list for every entry.
float EntryByDefinition(const CurvePoints& points, size_t i)
{
    const float x = CurveTableInput(i);
    if (x <= points.front().pos.x)
        return points.front().pos.y;
    if (x >= points.back().pos.x)
        return points.back().pos.y;
    for (size_t k = 0; k + 1 < points.size(); ++k) {
        const CurvePoint& a = points[k];
        const CurvePoint& b = points[k + 1];
        if (a.pos.x <= x && x <= b.pos.x) {
            const float d = b.pos.x - a.pos.x;
            if (std::fabs(d) < 1e-12f)
                return a.pos.y;
            const float u = std::clamp((x - a.pos.x) / d, 0.0f, 1.0f);
            return a.pos.y + (b.pos.y - a.pos.y) * TensionCurve(u, a.tension);
        }
    }
    return 0.0f;
}

TEST(CurveModel, TableMatchesTheDefinitionBitForBit)
{
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int round = 0; round < 200; ++round) {
        CurvePoints points(2 + round % 16);
        for (CurvePoint& p : points) {
            p.pos = {unit(random), unit(random)};
            p.tension = round % 3 == 0 ? 0.0f : 1.2f * unit(random);
        }
        if (round % 4 != 3) { // mostly ascending as the editor keeps it, with shared x now and then
            std::sort(points.begin(), points.end(),
                      [](const CurvePoint& a, const CurvePoint& b) { return a.pos.x < b.pos.x; });
            points.front().pos.x = -1.0f;
            points.back().pos.x = 1.0f;
            if (round % 5 == 0 && points.size() > 3)
                points[2].pos.x = points[1].pos.x;
        }
        CurveTable expected{};
        for (size_t i = 0; i < kCurveTableSize; ++i)
            expected[i] = EntryByDefinition(points, i);
        const float centre = (expected[1023] + expected[1024]) * 0.5f;
        for (float& e : expected)
            e -= centre;
        ASSERT_EQ(Build(points), expected) << "round " << round;
    }
}

} // namespace
