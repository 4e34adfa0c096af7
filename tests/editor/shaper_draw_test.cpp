// The curve editor's drawing, into a NanoVG context without a GPU: what it draws and where it
// puts the tension handles that the pointer handling picks.
#include "ShaperFixture.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Two glows and two centre lines are filled, the trace and the frame stroked, whatever the curve.
constexpr int kFixedFills = 4;
constexpr int kFixedStrokes = 2;

} // namespace

// At scale 1 the curve square spans window (60, 110) to (440, 490), so the curve origin lands at
// (250, 300), and each expected position below is that scale-1 value times the scale.
TEST(ShaperDraw, DrawsTheDefaultCurveAtEveryScale)
{
    for (const float scale : {0.5f, 1.0f, 2.0f, 3.75f}) {
        SCOPED_TRACE(scale);
        ShaperFixture f(false, scale);
        f.points = DefaultCurve();
        // Samples of 6 and -6 lie far outside the [-1, 1] square; the counts below show that they
        // add no fill or stroke beyond the fixed trace stroke.
        for (std::size_t i = 0; i < Shaper::kScopeSize; ++i)
            f.shaper.scopeSamples[i] = i % 2 == 0 ? 6.0f : -6.0f; // beyond the square's edges
        f.Draw();

        EXPECT_EQ(f.vg.fills, kFixedFills + 3 + 4) << "three handles, four points";
        EXPECT_EQ(f.vg.strokes, kFixedStrokes + 1) << "one path for the whole curve";
        EXPECT_NEAR(f.points[1].dotScreen.x, 250.0f * scale, 1e-3f) << "the flat piece's handle at the origin";
        EXPECT_NEAR(f.points[1].dotScreen.y, 300.0f * scale, 1e-3f);
        // The first segment runs from the end at (60, 490) to the centre pair at about (250, 300),
        // and with tension 0 its handle is their midpoint (155, 395); the -0.00001 of the centre
        // point is why the tolerance is wider.
        EXPECT_NEAR(f.points[0].dotScreen.x, 155.0f * scale, 1e-2f);
        EXPECT_NEAR(f.points[0].dotScreen.y, 395.0f * scale, 1e-2f);
        EXPECT_EQ(f.points[3].dotScreen.x, 0.0f) << "the last point has no handle";
        EXPECT_EQ(f.points[3].dotScreen.y, 0.0f);
    }
}

TEST(ShaperDraw, HandleSitsAtTheTensionsFractionOfTheRise)
{
    struct Case {
        float tension;
        float fraction;
    };
    // Inside the range the fraction is (tension + 1) / 2, so 0.5 gives 0.75, while tension 1 and 3
    // both stop at 0.999 and -1 at about 0.001.
    const Case cases[] = {{0.0f, 0.5f}, {0.5f, 0.75f}, {1.0f, 0.999f}, {-1.0f, 0.0009999871f}, {3.0f, 0.999f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tension);
        ShaperFixture f;
        f.points = {MakePoint(1, -1, -1, false, c.tension), MakePoint(2, 1, 1)};
        f.Draw();
        // The segment rises from y -1 to 1, so mapping the handle back to curve units and taking
        // (y + 1) / 2 gives its fraction of the rise; x 0 is the segment's middle.
        const vec2 handle = f.shaper.WindowToCurve(f.points[0].dotScreen);
        EXPECT_NEAR(handle.x, 0.0f, 1e-6f);
        EXPECT_NEAR((handle.y + 1.0f) * 0.5f, c.fraction, 1e-6f);
    }
}

TEST(ShaperDraw, DrawsWhatTheListAndItsMarksCallFor)
{
    struct Case {
        const char* what;
        CurvePoints points;
        std::vector<std::size_t> highlighted;
        int fills;
        int strokes;
    };
    // A single point draws one dot and neither curve nor handle; marking a second point gives one
    // fill fewer than marking one.
    const Case cases[] = {
        {"no points", {}, {}, kFixedFills, kFixedStrokes},
        {"one point: no curve, no handle", {MakePoint(1, 0, 0)}, {}, kFixedFills + 1, kFixedStrokes},
        {"one marked point", DefaultCurve(), {2}, kFixedFills + 3 + 4, kFixedStrokes + 1},
        {"two marked points: only the later one shows", DefaultCurve(), {1, 2}, kFixedFills + 3 + 3,
         kFixedStrokes + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShaperFixture f;
        f.points = c.points;
        for (const std::size_t i : c.highlighted)
            f.points[i].highlighted = true;
        f.Draw();
        EXPECT_EQ(f.vg.fills, c.fills);
        EXPECT_EQ(f.vg.strokes, c.strokes);
    }
}

TEST(ShaperDraw, AMarkedHandleIsStillPlaced)
{
    ShaperFixture f;
    f.points = DefaultCurve();
    // Marking the first segment's handle leaves both its position and the fill count as they are
    // for the unmarked curve.
    f.points[0].highlightedCurve = true;
    f.Draw();
    EXPECT_NEAR(f.points[0].dotScreen.x, 155.0f, 1e-2f);
    EXPECT_NEAR(f.points[0].dotScreen.y, 395.0f, 1e-2f);
    EXPECT_EQ(f.vg.fills, kFixedFills + 3 + 4);
}
