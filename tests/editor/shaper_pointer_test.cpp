// The curve editor's pointer handling: picking, dragging points and handles within their
// limits, double-clicks, hover highlights and the life of the drag flag.
#include "ShaperFixture.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Default curve at scale 1: end points at (60, 490) and (440, 110), the centre pair about
// (250, 300), handles at (155, 395), (250, 300) and (345, 205).
constexpr vec2 kLeftEnd{60.0f, 490.0f};
constexpr vec2 kRightEnd{440.0f, 110.0f};
constexpr vec2 kFirstHandle{155.0f, 395.0f};

// A symmetric curve with one free pair: the half list (0.5, 0.2) and the locked end (1, 1).
void UseSymmetricPair(ShaperFixture& f)
{
    // The end is given xLocked, as SyncPoints sets it on the last half point; the full list is
    // then (-1, -1), (-0.5, -0.2), (0.5, 0.2), (1, 1).
    CurvePoint end = MakePoint(0, 1, 1);
    end.xLocked = true;
    f.UseCurve({MakePoint(0, 0.5f, 0.2f), end});
}

} // namespace

TEST(ShaperPointer, CentrePairYieldsThePointOnThePointersSide)
{
    struct Case {
        vec2 at;
        bool picksMirror;
        bool handle;
    };
    // The pair at x -+0.00001 with y 0.03 (window 294.3) on the left and -0.03 (305.7) on the
    // right, the handle between them at (250, 300): a press beside one point but across the
    // centre column cannot take it.
    for (const Case c : {Case{{251.0f, 294.3f}, true, false}, Case{{249.0f, 305.7f}, false, true}}) {
        SCOPED_TRACE(c.at.x);
        ShaperFixture f;
        f.UseCurve({MakePoint(1, -1, -1), MakePoint(2, -0.00001f, 0.03f), MakePoint(2, 0.00001f, -0.03f, true),
                    MakePoint(1, 1, 1, true)});
        EXPECT_TRUE(f.Press(c.at));
        EXPECT_EQ(f.shaper.draggedId, 2u);
        EXPECT_EQ(f.shaper.draggedIsMirror, c.picksMirror);
        EXPECT_EQ(f.shaper.draggingHandle, c.handle);
    }

    ShaperFixture f;
    f.UseCurve(DefaultCurve());
    // (251, 300) is right of the centre, so it picks the default pair's right point, the one
    // flagged as a mirror.
    f.Press({251.0f, 300.0f});
    EXPECT_TRUE(f.Move({100.0f, 250.0f}));
    EXPECT_EQ(f.points[2].pos.x, 0.0f) << "stops at its left neighbour plus 0.00001";
    EXPECT_TRUE(f.points[2].isMirror);
}

TEST(ShaperPointer, PressSetsTheDragFlagOnlyForALeftPressInTheArea)
{
    struct Case {
        const char* what;
        vec2 at;
        unsigned button;
        bool emptyList;
        bool picked;
        bool dragging;
    };
    // Button 1 starts a drag and button 3 does not. The area reaches 10 pixels beyond the square's
    // left edge at 60, so 50 is inside and 49 is not. Empty space or an empty list still sets the
    // flag with nothing picked.
    const Case cases[] = {
        {"empty space", {200.0f, 150.0f}, 1, false, false, true},
        {"on a point", kRightEnd, 1, false, true, true},
        {"right button on a point", kRightEnd, 3, false, false, false},
        {"outside the margin", {49.0f, 300.0f}, 1, false, false, false},
        {"on the margin's edge", {50.0f, 300.0f}, 1, false, false, true},
        {"empty list", {250.0f, 300.0f}, 1, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShaperFixture f;
        if (!c.emptyList)
            f.UseCurve(DefaultCurve());
        const CurvePoints before = f.points;
        EXPECT_EQ(f.Press(c.at, c.button), c.picked);
        EXPECT_EQ(f.shaper.dragging, c.dragging);
        if (!c.picked) {
            EXPECT_EQ(f.shaper.draggedId, std::nullopt);
            // Move returns whether anything changed, so a drag with no dragged id must return
            // false and leave every y as it was.
            EXPECT_FALSE(f.Move({300.0f, 300.0f})) << "a drag that picked nothing changes nothing";
            ASSERT_EQ(f.points.size(), before.size());
            for (std::size_t i = 0; i < before.size(); ++i)
                EXPECT_EQ(f.points[i].pos.y, before[i].pos.y);
        }
        f.Release({0.0f, 0.0f}, 2);
        EXPECT_FALSE(f.shaper.dragging) << "a release of any button anywhere ends the drag";
        EXPECT_EQ(f.shaper.draggedId, std::nullopt);
    }
}

TEST(ShaperPointer, PicksWithinTwentyPixelsAndTheNearestWins)
{
    struct Case {
        vec2 at;
        bool picked;
        bool handle;
    };
    // Exactly 20 pixels is in reach: (+0, +20) and (-12, +16) are both 20 away, while (-14.2,
    // +14.2) is about 20.08 and misses. 19 pixels right of the first handle is still far from
    // every point, so the handle is taken.
    const Case cases[] = {
        {{kRightEnd.x, kRightEnd.y + 20.0f}, true, false},
        {{kRightEnd.x - 12.0f, kRightEnd.y + 16.0f}, true, false},
        {{kRightEnd.x - 14.2f, kRightEnd.y + 14.2f}, false, false},
        {{kFirstHandle.x + 2.0f, kFirstHandle.y}, true, true},
        {{kFirstHandle.x + 19.0f, kFirstHandle.y}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        ShaperFixture f;
        f.UseCurve(DefaultCurve());
        EXPECT_EQ(f.Press(c.at), c.picked);
        if (c.picked) {
            EXPECT_EQ(f.shaper.draggingHandle, c.handle);
        }
    }

    // A short first segment: points at (60, 490) and (79, 471), its handle at (69.5, 480.5).
    struct Nearest {
        vec2 at;
        std::uint64_t id;
        bool handle;
    };
    for (const Nearest c : {Nearest{{62.0f, 488.0f}, 1, false}, Nearest{{70.0f, 480.0f}, 1, true},
                            Nearest{{77.0f, 473.0f}, 2, false}}) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        ShaperFixture f;
        // (-0.9, -0.9) maps to (79, 471), so the handle sits about 13.4 pixels from each point,
        // and each press picks the nearest of the three marks at about 2.8, 0.7 and 2.8 pixels.
        f.UseCurve({MakePoint(1, -1, -1), MakePoint(2, -0.9f, -0.9f), MakePoint(1, 1, 1, true)});
        EXPECT_TRUE(f.Press(c.at));
        EXPECT_EQ(f.shaper.draggedId, c.id);
        EXPECT_EQ(f.shaper.draggingHandle, c.handle);
    }

    // At equal distance a point wins over its own handle.
    ShaperFixture f;
    f.UseCurve(DefaultCurve());
    // Press reads the handle position stored in dotScreen, so overwriting it puts the handle 10
    // pixels right of the end and the press 5 pixels from both.
    f.points[0].dotScreen = {kLeftEnd.x + 10.0f, kLeftEnd.y};
    EXPECT_TRUE(f.Press({kLeftEnd.x + 5.0f, kLeftEnd.y}));
    EXPECT_FALSE(f.shaper.draggingHandle);
}

TEST(ShaperPointer, DoubleClickNeedsTwoReleasesWithin250ms)
{
    struct Case {
        std::int64_t gap;
        bool removed;
    };
    // Gaps are in nanoseconds of the fixture clock: one nanosecond under 250 ms still counts as a
    // double-click, and exactly 250 ms does not.
    for (const Case c : {Case{249'999'999, true}, Case{250'000'000, false}}) {
        SCOPED_TRACE(c.gap);
        ShaperFixture f;
        f.UseCurve(DefaultCurve());
        const vec2 centreLeft{249.0f, 300.0f};
        // (249, 300) picks the left point of the centre pair, which free mode removes alone,
        // leaving 3 points.
        f.Click(centreLeft);
        EXPECT_EQ(f.points.size(), 4u);
        f.Click(centreLeft, c.gap);
        EXPECT_EQ(f.points.size(), c.removed ? 3u : 4u);
    }
}

TEST(ShaperPointer, DoubleClickOnAnEndChangesNothingAndUsesThePairUp)
{
    ShaperFixture f;
    f.UseCurve(DefaultCurve());
    f.Click(kLeftEnd);
    f.Click(kLeftEnd, 100'000'000);
    EXPECT_EQ(f.points.size(), 4u);
    // An end point cannot be removed, yet the double-click resets lastPointClick to 0, so the next
    // click starts a new pair.
    EXPECT_EQ(f.shaper.lastPointClick, 0);

    const vec2 centreLeft{249.0f, 300.0f};
    f.Click(centreLeft, 100'000'000);
    EXPECT_EQ(f.points.size(), 4u) << "a third quick click is a first click";
    f.Click(centreLeft, 100'000'000);
    EXPECT_EQ(f.points.size(), 3u);
}

TEST(ShaperPointer, TheReleaseEndingADragCountsAsAClick)
{
    ShaperFixture f;
    f.UseCurve(DefaultCurve());
    // Moving the clock a second forward puts this press well past the 250 ms window from the
    // clock's start.
    f.now += 1'000'000'000;
    f.Press({249.0f, 300.0f});
    f.Move({200.0f, 300.0f});
    // The release that ends the drag is recorded as a first click, so one more click 100 ms later
    // at the point's new place removes it.
    f.Release({200.0f, 300.0f});
    ASSERT_EQ(f.points.size(), 4u);
    EXPECT_TRUE(f.Click({200.0f, 300.0f}, 100'000'000));
    EXPECT_EQ(f.points.size(), 3u);
}

TEST(ShaperPointer, DoubleClickOnAHandleStraightensItsSegment)
{
    ShaperFixture f;
    f.UseCurve(DefaultCurve());
    f.points[0].tension = 0.8f;
    // Draw places the handle for tension 0.8 before its position is read and clicked.
    f.Draw();
    const vec2 handle = f.points[0].dotScreen;
    f.Click(handle);
    EXPECT_TRUE(f.Click(handle, 100'000'000));
    EXPECT_EQ(f.points[0].tension, 0.0f);
}

TEST(ShaperPointer, DoubleClickOnEmptySpaceAddsAClampedPoint)
{
    ShaperFixture f;
    f.UseCurve(DefaultCurve());
    // (55, 300) is in the left margin: x maps to about -1.026 and is clamped to -1, and y maps to
    // 0.
    const vec2 leftMargin{55.0f, 300.0f};
    EXPECT_FALSE(f.Click(leftMargin));
    EXPECT_TRUE(f.Click(leftMargin, 100'000'000));
    // The new point shares x -1 with the old end and is inserted before it, at index 0.
    ASSERT_EQ(f.points.size(), 5u);
    EXPECT_EQ(f.points[0].pos.x, -1.0f);
    EXPECT_EQ(f.points[0].pos.y, 0.0f);
    EXPECT_EQ(f.shaper.lastAreaClick, 0);

    // The old end point is now an interior point, which a double-click removes.
    f.Draw();
    f.Click(kLeftEnd);
    EXPECT_TRUE(f.Click(kLeftEnd, 100'000'000));
    ASSERT_EQ(f.points.size(), 4u);
    EXPECT_EQ(f.points[0].pos.y, 0.0f);
    // Only the added point and the id-2 centre pair are left ahead of the right end.
    EXPECT_EQ(f.points[1].id, 2u);
}

TEST(ShaperPointer, SymmetricDoubleClicksAddAndRemovePairs)
{
    ShaperFixture f(true);
    f.UseCurve(DefaultCurve());
    // At applies the curve-to-window mapping, so the double-click lands at curve (-0.5, 0.2) and
    // is folded into the half point (0.5, -0.2).
    const vec2 at = f.At(-0.5f, 0.2f);
    f.Click(at);
    EXPECT_TRUE(f.Click(at, 100'000'000));
    ASSERT_EQ(f.points.size(), 6u);
    EXPECT_EQ(f.points[1].id, f.points[4].id);
    EXPECT_NEAR(f.points[1].pos.x, -0.5f, 1e-6f);
    EXPECT_NEAR(f.points[1].pos.y, 0.2f, 1e-6f);
    EXPECT_NEAR(f.points[4].pos.x, 0.5f, 1e-6f);
    EXPECT_NEAR(f.points[4].pos.y, -0.2f, 1e-6f);

    // Removing either point of a pair removes both, until only the end pair is left.
    f.Draw();
    for (const vec2 target : {f.At(0.5f, -0.2f), vec2{249.0f, 300.0f}}) {
        // Each click pair starts a second after the previous one, so it never pairs with the
        // earlier clicks; the targets are the added half point and the left centre point.
        f.Click(target, 1'000'000'000);
        EXPECT_TRUE(f.Click(target, 100'000'000));
        f.Draw();
    }
    ASSERT_EQ(f.points.size(), 2u);
    f.Click(kLeftEnd, 1'000'000'000);
    f.Click(kLeftEnd, 100'000'000);
    EXPECT_EQ(f.points.size(), 2u);
}

TEST(ShaperPointer, FreeDragKeepsEndsLockedAndThePointsInOrder)
{
    struct Case {
        const char* what;
        vec2 press;
        vec2 to;
        std::size_t index; // where the dragged point ends up
        float x;
        bool yFollows;
    };
    // The left end keeps x -1 but follows the pointer's y. The right end dragged below the square
    // keeps x 1 and clamps y to -1. The centre point dragged right stops at its right neighbour
    // 0.00001 minus 0.00001, which is x 0, and stays at index 1.
    const Case cases[] = {
        {"left end", kLeftEnd, {200.0f, 250.0f}, 0, -1.0f, true},
        {"right end below the square", kRightEnd, {300.0f, 600.0f}, 3, 1.0f, false},
        {"centre point past its neighbour", {249.0f, 300.0f}, {400.0f, 200.0f}, 1, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShaperFixture f;
        f.UseCurve(DefaultCurve());
        ASSERT_TRUE(f.Press(c.press));
        EXPECT_TRUE(f.Move(c.to));
        EXPECT_EQ(f.points[c.index].pos.x, c.x);
        EXPECT_FLOAT_EQ(f.points[c.index].pos.y, c.yFollows ? f.shaper.WindowToCurve(c.to).y : -1.0f);
    }
}

TEST(ShaperPointer, CentreSnapGoesByIndex)
{
    struct Case {
        float pressX;
        vec2 to;
        vec2 landed;
        std::size_t index;
    };
    // Points at -1, -0.8, -0.6, -0.00001, 0.00001, 1: indices 2 and 3 snap.
    const Case cases[] = {
        {-0.6f, {252.0f, 302.0f}, {0.0f, 0.0f}, 3},
        {-0.8f, {252.0f, 302.0f}, {-0.60001f, -0.010526f}, 1},
        {-0.6f, {262.0f, 300.0f}, {-0.00002f, 0.0f}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pressX << " to " << c.to.x << "," << c.to.y);
        ShaperFixture f;
        f.UseCurve({MakePoint(1, -1, -1), MakePoint(2, -0.8f, -0.5f), MakePoint(3, -0.6f, -0.4f),
                    MakePoint(4, -0.00001f, 0), MakePoint(4, 0.00001f, 0, true), MakePoint(1, 1, 1, true)});
        ASSERT_TRUE(f.Press(f.At(c.pressX, c.pressX < -0.7f ? -0.5f : -0.4f)));
        f.Move(c.to);
        EXPECT_NEAR(f.points[c.index].pos.x, c.landed.x, 1e-6f);
        EXPECT_NEAR(f.points[c.index].pos.y, c.landed.y, 1e-6f);
    }
}

TEST(ShaperPointer, SymmetricDragKeepsHalfPointsOffTheCentre)
{
    struct Case {
        const char* what;
        bool mirror;
        vec2 to;
        vec2 half;
    };
    const Case cases[] = {
        {"point dragged far left", false, {60.0f, 300.0f}, {0.0001f, 0.0f}},
        {"point dragged onto the centre", false, {250.0f, 300.0f}, {0.00001f, 0.0f}},
        {"mirror image dragged right", true, {440.0f, 205.0f}, {0.0001f, -0.5f}},
        {"mirror image dragged left", true, {155.0f, 395.0f}, {0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShaperFixture f(true);
        UseSymmetricPair(f);
        // Either way the drag writes into halfPoints[0]: the mirror image dragged to curve (-0.5,
        // -0.5) sets it to the negated (0.5, 0.5), and a drag toward or across the centre leaves
        // its x at 0.00001 or 0.0001.
        ASSERT_TRUE(f.Press(c.mirror ? f.At(-0.5f, -0.2f) : f.At(0.5f, 0.2f)));
        EXPECT_EQ(f.shaper.draggedIsMirror, c.mirror);
        EXPECT_TRUE(f.Move(c.to));
        EXPECT_NEAR(f.shaper.halfPoints[0].pos.x, c.half.x, 1e-7f);
        EXPECT_NEAR(f.shaper.halfPoints[0].pos.y, c.half.y, 1e-6f);
        EXPECT_EQ(f.points[1].pos.x, -f.shaper.halfPoints[0].pos.x);
        EXPECT_EQ(f.points[2].pos.x, f.shaper.halfPoints[0].pos.x);
    }
}

TEST(ShaperPointer, HandleDragTurnsThePointersHeightIntoTension)
{
    struct Case {
        float fraction; // of the rise, where the pointer goes
        float tension;
    };
    const Case cases[] = {{0.75f, 0.5f}, {0.5f, 0.0f}, {0.1f, -0.8f}, {1.5f, 1.0f}, {-0.5f, -1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        ShaperFixture f;
        f.UseCurve(DefaultCurve());
        ASSERT_TRUE(f.Press(kFirstHandle));
        ASSERT_TRUE(f.shaper.draggingHandle);
        // The first segment rises from -1 to 0.
        const float pointerY = f.At(-0.5f, -1.0f + c.fraction).y;
        EXPECT_TRUE(f.Move({kFirstHandle.x, pointerY}));
        EXPECT_NEAR(f.points[0].tension, c.tension, 1e-5f);
        // Only fractions strictly between 0 and 1 are redrawn, since the drawn handle stops at
        // 0.999 and about 0.001 of the rise.
        if (c.fraction > 0.0f && c.fraction < 1.0f) {
            f.Draw();
            EXPECT_NEAR(f.points[0].dotScreen.y, pointerY, 0.01f) << "the handle follows the pointer";
        }
    }
}

TEST(ShaperPointer, HandleDragOnAFlatOrMiddleSegmentLeavesItStraight)
{
    ShaperFixture flat;
    flat.UseCurve(DefaultCurve());
    // (250, 300) is the handle of the flat segment between the centre pair, which has no rise to
    // bend.
    ASSERT_TRUE(flat.Press({250.0f, 300.0f}));
    ASSERT_TRUE(flat.shaper.draggingHandle);
    EXPECT_TRUE(flat.Move({250.0f, 200.0f})) << "a flat segment still reports a drag step";
    EXPECT_EQ(flat.points[1].tension, 0.0f);

    ShaperFixture middle(true);
    UseSymmetricPair(middle);
    // Here (250, 300) is the handle of the middle segment from (-0.5, -0.2) to (0.5, 0.2), which
    // symmetric mode keeps at tension 0.
    ASSERT_TRUE(middle.Press({250.0f, 300.0f}));
    ASSERT_TRUE(middle.shaper.draggingHandle);
    EXPECT_TRUE(middle.Move({250.0f, 250.0f}));
    for (const CurvePoint& p : middle.points)
        EXPECT_EQ(p.tension, 0.0f);
}

TEST(ShaperPointer, SymmetricHandleDragBendsTheMirroredSegmentToo)
{
    ShaperFixture f(true);
    UseSymmetricPair(f);
    // The left segment, from the mirror image of the end to that of (0.5, 0.2).
    ASSERT_TRUE(f.Press(f.points[0].dotScreen));
    // The left segment rises 0.8 from -1 to -0.2, so a pointer at three quarters of the rise gives
    // tension 0.5, and the mirrored segment from (0.5, 0.2) gets -0.5; after the rebuild both
    // values still hold.
    f.Move({f.points[0].dotScreen.x, f.At(0, -1.0f + 0.8f * 0.75f).y});
    EXPECT_NEAR(f.points[0].tension, 0.5f, 1e-5f);
    EXPECT_NEAR(f.points[2].tension, -0.5f, 1e-5f);
    f.shaper.RebuildPoints();
    EXPECT_NEAR(f.points[0].tension, 0.5f, 1e-5f);
    EXPECT_NEAR(f.points[2].tension, -0.5f, 1e-5f);
}

TEST(ShaperPointer, HoverMarksTheNearestPointOrHandle)
{
    ShaperFixture f;
    f.UseCurve(DefaultCurve());
    // When hovering, Move returns false if no mark changed, as on this second hover near the same
    // point.
    EXPECT_TRUE(f.Move({kRightEnd.x - 5.0f, kRightEnd.y + 5.0f}));
    EXPECT_TRUE(f.points[3].highlighted);
    EXPECT_FALSE(f.Move({kRightEnd.x - 6.0f, kRightEnd.y + 5.0f})) << "nothing changed";

    EXPECT_TRUE(f.Move(kFirstHandle));
    // Hovering a handle marks its segment through highlightedCurve, not the point itself, and
    // clears the previous point mark.
    EXPECT_FALSE(f.points[3].highlighted);
    EXPECT_TRUE(f.points[0].highlightedCurve);
    EXPECT_FALSE(f.points[0].highlighted);

    EXPECT_TRUE(f.Move({kFirstHandle.x, 600.0f})) << "leaving the area clears the marks";
    EXPECT_FALSE(f.points[0].highlightedCurve);

    f.Move(kRightEnd);
    // The press in empty space starts a drag; from then on UpdateHighlights changes no marks and
    // returns false.
    f.Press({200.0f, 150.0f});
    EXPECT_FALSE(f.shaper.UpdateHighlights(kFirstHandle.x, kFirstHandle.y)) << "no hover while dragging";
    EXPECT_TRUE(f.points[3].highlighted);
    EXPECT_FALSE(f.points[0].highlightedCurve);
}

TEST(ShaperPointer, ReleaseMarksTheFirstPointInReachOrClearsTheMarks)
{
    ShaperFixture f;
    f.UseCurve(DefaultCurve());
    f.points[2].highlighted = true;
    f.points[3].highlighted = true;
    // A button-3 release marks points[1], the first point of the centre pair in reach, returns
    // true and leaves the other marks in place.
    EXPECT_TRUE(f.Release({250.0f, 300.0f}, 3));
    EXPECT_TRUE(f.points[1].highlighted);
    EXPECT_TRUE(f.points[2].highlighted) << "points after the first in reach keep their marks";
    EXPECT_TRUE(f.points[3].highlighted);

    // With no point in reach of (150, 150), the release clears every mark.
    EXPECT_TRUE(f.Release({150.0f, 150.0f}, 3));
    for (const CurvePoint& p : f.points)
        EXPECT_FALSE(p.highlighted);
    EXPECT_FALSE(f.Release({150.0f, 150.0f}, 3)) << "nothing left to clear";
}
