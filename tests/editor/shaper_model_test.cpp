// The curve editor's point model: coordinate mapping, the half list and the full list it
// rebuilds, and the list operations in free and symmetric mode.
#include "ShaperFixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

namespace {

using Row = std::tuple<std::uint64_t, float, float, bool>; // id, x, y, isMirror

// Flattens a list to (id, x, y, isMirror) rows so that whole lists compare in one assertion with
// exact float equality; xLocked and tension are checked separately.
std::vector<Row> Rows(const CurvePoints& list)
{
    std::vector<Row> rows;
    for (const CurvePoint& p : list)
        rows.emplace_back(p.id, p.pos.x, p.pos.y, p.isMirror);
    return rows;
}

std::vector<float> Tensions(const CurvePoints& list)
{
    std::vector<float> tensions;
    for (const CurvePoint& p : list)
        tensions.push_back(p.tension);
    return tensions;
}

} // namespace

TEST(ShaperModel, MapsBetweenCurveAndWindowAtEveryScale)
{
    struct Case {
        float scale;
        vec2 curve;
        vec2 window;
    };
    // At scale 1 the square's corner is (60, 110) and its side 380, so x = 60 + (cx + 1) * 190 and
    // y = 110 + (1 - cy) * 190; (0.5, 0.5) gives 60 + 285 = 345 and 110 + 95 = 205. The scale
    // multiplies corner and side alike, so at 0.5 the origin is at (125, 150).
    const Case cases[] = {
        {1.0f, {-1.0f, 1.0f}, {60.0f, 110.0f}},   {1.0f, {1.0f, -1.0f}, {440.0f, 490.0f}},
        {1.0f, {0.0f, 0.0f}, {250.0f, 300.0f}},   {1.0f, {0.5f, 0.5f}, {345.0f, 205.0f}},
        {2.0f, {-1.0f, 1.0f}, {120.0f, 220.0f}},  {2.0f, {1.0f, -1.0f}, {880.0f, 980.0f}},
        {0.5f, {0.0f, 0.0f}, {125.0f, 150.0f}},
    };
    // One fixture serves every case, so each SetScale must fully replace the previous mapping.
    ShaperFixture f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " curve " << c.curve.x << "," << c.curve.y);
        f.shaper.SetScale(c.scale);
        const vec2 window = f.shaper.CurveToWindow(c.curve);
        EXPECT_FLOAT_EQ(window.x, c.window.x);
        EXPECT_FLOAT_EQ(window.y, c.window.y);
        const vec2 back = f.shaper.WindowToCurve(c.window);
        EXPECT_NEAR(back.x, c.curve.x, 1e-6f);
        EXPECT_NEAR(back.y, c.curve.y, 1e-6f);
    }

    const ShaperFixture built(false, 2.0f);
    EXPECT_EQ(built.shaper.pos.x, 120.0f);
    EXPECT_EQ(built.shaper.pos.y, 220.0f);
    EXPECT_EQ(built.shaper.size, 760.0f);
    // unscaledSize keeps the scale-1 side of 380 while size doubles.
    EXPECT_EQ(built.shaper.unscaledSize, 380.0f);
}

TEST(ShaperModel, TurningSymmetryOnWithTheDefaultCurve)
{
    ShaperFixture f(true);
    f.points = DefaultCurve();
    // SyncPoints keeps the points at x >= 0 as the half list, dropping the -0.00001 centre point
    // and the left end, and RebuildPoints then builds the full list from it.
    f.shaper.SyncPoints();
    f.shaper.RebuildPoints();

    // With the counter starting at 100, each synced point takes nextId + 1000 and the counter then
    // grows by 1001: 1100, then 2101, leaving 2102.
    EXPECT_EQ(Rows(f.shaper.halfPoints), (std::vector<Row>{{1100, 0.00001f, 0.0f, false}, {2101, 1.0f, 1.0f, false}}));
    EXPECT_TRUE(f.shaper.halfPoints[1].xLocked);
    EXPECT_EQ(f.shaper.nextId, 2102u);

    // The rebuilt list puts the negated half points first, in reverse order and flagged as
    // mirrors, then the half list itself, so the list stays sorted by x and each id appears twice.
    EXPECT_EQ(Rows(f.points), (std::vector<Row>{{2101, -1.0f, -1.0f, true},
                                                {1100, -0.00001f, 0.0f, true},
                                                {1100, 0.00001f, 0.0f, false},
                                                {2101, 1.0f, 1.0f, false}}));
    EXPECT_TRUE(std::signbit(f.points[1].pos.y)) << "the mirror image of 0 is -0";
    // xLocked is carried over to the end's mirror image but is not set on the centre point's.
    EXPECT_TRUE(f.points[0].xLocked);
    EXPECT_FALSE(f.points[1].xLocked);
    EXPECT_TRUE(f.points[3].xLocked);
    EXPECT_EQ(Tensions(f.points), (std::vector<float>{0, 0, 0, 0}));
}

TEST(ShaperModel, SyncKeepsMinusZeroAndCountsIdsOnFromTheCounter)
{
    ShaperFixture f;
    // Points left of 0 (-1 and -0.00001) are dropped while -0.0 is kept, and mirror flags are
    // cleared in the half list.
    f.points = {MakePoint(7, -1, -1), MakePoint(7, -0.00001f, 0.1f), MakePoint(8, -0.0f, 0.2f, true),
                MakePoint(9, 0.5f, 0.3f, true, 0.4f), MakePoint(9, 1, 1)};
    f.shaper.SyncPoints();
    EXPECT_EQ(Rows(f.shaper.halfPoints),
              (std::vector<Row>{{1100, -0.0f, 0.2f, false}, {2101, 0.5f, 0.3f, false}, {3102, 1, 1, false}}));
    EXPECT_EQ(f.shaper.halfPoints[1].tension, 0.4f);
    EXPECT_EQ(f.shaper.nextId, 100u + 3 * 1001);
    EXPECT_EQ(f.points.size(), 5u) << "the full list is not touched";
    EXPECT_EQ(f.points[2].id, 8u);

    // A second sync renumbers again from the counter left at 3103: 4103, 5104 and 6105, leaving
    // 6106.
    f.shaper.SyncPoints();
    EXPECT_EQ(f.shaper.halfPoints[0].id, 3103u + 1000);
    EXPECT_EQ(f.shaper.halfPoints[2].id, 3103u + 1000 + 2 * 1001);
    EXPECT_EQ(f.shaper.nextId, 3103u + 3 * 1001);
}

TEST(ShaperModel, SymmetricAddFoldsIntoTheRightHalf)
{
    struct Case {
        vec2 at;
        vec2 half;           // where the half list gets it
        std::size_t halfIndex;
    };
    // An add left of the centre is reflected through the origin into the right half, and in the
    // full list the pair shares the new id.
    const Case cases[] = {
        {{-0.5f, 0.2f}, {0.5f, -0.2f}, 1},
        {{0.5f, 0.2f}, {0.5f, 0.2f}, 1},
        {{0.0f, 0.3f}, {0.0f, 0.3f}, 0}, // at the centre column it becomes the first half point
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "add at " << c.at.x << "," << c.at.y);
        ShaperFixture f(true);
        f.UseCurve(DefaultCurve());
        // AddPoint takes the current counter as the id and advances it by 1, not by the 1001 step
        // that SyncPoints uses.
        const std::uint64_t id = f.shaper.nextId;
        f.shaper.AddPoint(c.at.x, c.at.y);

        ASSERT_EQ(f.shaper.halfPoints.size(), 3u);
        const CurvePoint& added = f.shaper.halfPoints[c.halfIndex];
        EXPECT_EQ(Rows({added}), (std::vector<Row>{{id, c.half.x, c.half.y, false}}));
        EXPECT_EQ(f.shaper.nextId, id + 1);

        ASSERT_EQ(f.points.size(), 6u);
        std::vector<Row> pair;
        for (const CurvePoint& p : f.points) {
            if (p.id == id)
                pair.emplace_back(p.id, p.pos.x, p.pos.y, p.isMirror);
        }
        EXPECT_EQ(pair, (std::vector<Row>{{id, -c.half.x, -c.half.y, true}, {id, c.half.x, c.half.y, false}}));
        for (std::size_t i = 0; i + 1 < f.points.size(); ++i)
            EXPECT_LE(f.points[i].pos.x, f.points[i + 1].pos.x);
    }
}

TEST(ShaperModel, SymmetricListStaysPointSymmetricWithEqualX)
{
    // Points sharing an x on the right must appear in the mirrored order on the left.
    const std::vector<std::vector<vec2>> adds = {
        {{1.0f, 0.526f}},
        {{0.0f, 0.3f}, {0.0f, 0.6f}},
    };
    // The first add shares x 1 with the right end; the second puts two points on x 0.
    for (const auto& list : adds) {
        SCOPED_TRACE(testing::Message() << list.size() << " added");
        ShaperFixture f(true);
        f.UseCurve(DefaultCurve());
        for (const vec2 at : list)
            f.shaper.AddPoint(at.x, at.y);
        const std::size_t n = f.points.size();
        for (std::size_t i = 0; i < n; ++i) {
            const CurvePoint& p = f.points[i];
            const CurvePoint& image = f.points[n - 1 - i];
            // Point i must be the image of point n - 1 - i: the same id, the negated position and
            // the opposite mirror flag.
            EXPECT_EQ(Rows({p}), (std::vector<Row>{{image.id, -image.pos.x, -image.pos.y, !image.isMirror}})) << i;
        }
    }
}

TEST(ShaperModel, FreeAddInsertsBeforeEqualX)
{
    ShaperFixture f;
    f.UseCurve(DefaultCurve());
    const std::uint64_t id = f.shaper.nextId;
    // x -1 equals the left end's x; the new point goes before it, which pushes the old end (id 1)
    // to index 1.
    f.shaper.AddPoint(-1.0f, 0.5f);
    EXPECT_EQ(Rows(f.points)[0], (Row{id, -1.0f, 0.5f, false}));
    EXPECT_EQ(f.points[1].id, 1u);
    EXPECT_EQ(f.shaper.halfPoints.size(), 2u) << "free mode leaves the half list alone";
}

TEST(ShaperModel, SymmetricMoveOfAMirrorImageMovesItsHalfPoint)
{
    ShaperFixture f(true);
    f.UseCurve(DefaultCurve());
    // (0.2, 0.1) already lies on the right, so it becomes half point 1 with id 2102.
    f.shaper.AddPoint(0.2f, 0.1f);
    const int id = static_cast<int>(f.shaper.halfPoints[1].id);

    // Moving the mirror image to (-0.5, 0.3) stores the negated position (0.5, -0.3) in its half
    // point, and the rebuilt full list reflects it back.
    f.shaper.MovePoint(id, -0.5f, 0.3f, true);
    EXPECT_EQ(f.shaper.halfPoints[1].pos.x, 0.5f);
    EXPECT_EQ(f.shaper.halfPoints[1].pos.y, -0.3f);
    EXPECT_EQ(Rows(f.points), (std::vector<Row>{{2101, -1, -1, true},
                                                {static_cast<std::uint64_t>(id), -0.5f, 0.3f, true},
                                                {1100, -0.00001f, -0.0f, true},
                                                {1100, 0.00001f, 0.0f, false},
                                                {static_cast<std::uint64_t>(id), 0.5f, -0.3f, false},
                                                {2101, 1, 1, false}}));

    f.shaper.MovePoint(12345, 0.1f, 0.1f, false);
    EXPECT_EQ(f.points[1].pos.x, -0.5f) << "an unknown id moves nothing";
}

TEST(ShaperModel, FreeMoveResortsAndTheTensionTravels)
{
    ShaperFixture f;
    f.points = {MakePoint(1, -1, -1), MakePoint(5, -0.5f, 0, false, 0.7f), MakePoint(6, 0.5f, 0), MakePoint(1, 1, 1, true)};
    // Moving point 5 from -0.5 to 0.8 passes point 6 at 0.5, so the list is re-sorted and the 0.7
    // tension moves with the point instead of staying at index 1.
    f.shaper.MovePoint(5, 0.8f, 0.2f, false);
    EXPECT_EQ(Rows(f.points),
              (std::vector<Row>{{1, -1, -1, false}, {6, 0.5f, 0, false}, {5, 0.8f, 0.2f, false}, {1, 1, 1, true}}));
    EXPECT_EQ(Tensions(f.points), (std::vector<float>{0, 0, 0.7f, 0}));

    // Two points share id 1; the isMirror argument selects the right end, which moves to -0.9 and
    // sorts to index 1 while the other end stays put.
    f.shaper.MovePoint(1, -0.9f, -0.9f, true);
    EXPECT_EQ(Rows(f.points)[0], (Row{1, -1, -1, false})) << "id and isMirror address one point";
    EXPECT_EQ(Rows(f.points)[1], (Row{1, -0.9f, -0.9f, true}));
}

TEST(ShaperModel, RebuildMirrorsEachSegmentsTensionAndKeepsTheMiddleStraight)
{
    ShaperFixture f(true);
    f.shaper.halfPoints = {MakePoint(10, 0.2f, 0.1f, false, 0.3f), MakePoint(11, 0.6f, 0.4f, false, -0.5f),
                           MakePoint(12, 1, 1, false, 0.7f)};
    f.shaper.RebuildPoints();
    EXPECT_EQ(Rows(f.points), (std::vector<Row>{{12, -1, -1, true},
                                                {11, -0.6f, -0.4f, true},
                                                {10, -0.2f, -0.1f, true},
                                                {10, 0.2f, 0.1f, false},
                                                {11, 0.6f, 0.4f, false},
                                                {12, 1, 1, false}}));
    // Each mirrored segment gets the negated tension of the right-hand segment it reflects:
    // full[1] to full[2] reflects 10 to 11 (0.3) and gets -0.3, and full[0] to full[1] reflects 11
    // to 12 (-0.5) and gets 0.5. The middle segment is set to 0, and the last point keeps 0.7.
    EXPECT_EQ(Tensions(f.points), (std::vector<float>{0.5f, -0.3f, 0.0f, 0.3f, -0.5f, 0.7f}));
}

TEST(ShaperModel, SymmetricTensionChangesSurviveARebuild)
{
    struct Case {
        const char* what;
        std::size_t index; // full-list point whose segment is bent
        std::vector<float> tensions;
    };
    // Full list: -1, -0.6, -0.2 (mirror images), 0.2, 0.6, 1.
    const Case cases[] = {
        {"half point", 3, {0, -0.4f, 0, 0.4f, 0, 0}},
        {"mirror image", 1, {0, 0.4f, 0, -0.4f, 0, 0}},
        {"mirror image starting the middle segment", 2, {0, 0, 0, 0, 0, 0}},
        {"left end", 0, {0.4f, 0, 0, 0, -0.4f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShaperFixture f(true);
        f.shaper.halfPoints = {MakePoint(10, 0.2f, 0.1f), MakePoint(11, 0.6f, 0.4f), MakePoint(12, 1, 1)};
        f.shaper.RebuildPoints();
        const CurvePoint& bent = f.points[c.index];
        // For a mirror segment the value passed is -0.4, and the mirror ends with 0.4 while its
        // right-hand twin gets -0.4; a half segment takes 0.4 and its mirror -0.4. Bending the
        // middle segment changes nothing, and the check after the rebuild shows that the change
        // reached the half list.
        f.shaper.ChangeProgress(static_cast<int>(bent.id), bent.isMirror ? -0.4f : 0.4f, bent.isMirror);
        EXPECT_EQ(Tensions(f.points), c.tensions);
        f.shaper.RebuildPoints();
        EXPECT_EQ(Tensions(f.points), c.tensions) << "after a rebuild from the half list";
    }
}

TEST(ShaperModel, FreeTensionChangeBendsOnlyThatSegment)
{
    ShaperFixture f;
    f.UseCurve(DefaultCurve());
    // In free mode the value is stored as given on the single point that matches id 2 and the
    // mirror flag, the third of the default list, and it has no mirrored twin.
    f.shaper.ChangeProgress(2, 0.6f, true);
    EXPECT_EQ(Tensions(f.points), (std::vector<float>{0, 0, 0.6f, 0}));
}

TEST(ShaperModel, RemovingPoints)
{
    struct Case {
        bool symmetric;
        bool isMirror;
        int id;
        std::vector<std::uint64_t> idsLeft;
    };
    // After the resync the ends are 2101 in symmetric mode, 1 in free mode; the centre pair is
    // 1100 or 2; the added point gets 2102.
    const Case cases[] = {
        {true, false, 2102, {2101, 1100, 1100, 2101}},
        {true, true, 2102, {2101, 1100, 1100, 2101}},
        {true, false, 999, {2101, 2102, 1100, 1100, 2102, 2101}},
        {false, true, 2, {1, 2, 2102, 1}},
        {false, false, 999, {1, 2, 2, 2102, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "symmetric " << c.symmetric << " id " << c.id << " mirror " << c.isMirror);
        ShaperFixture f(c.symmetric);
        f.UseCurve(DefaultCurve());
        // The added point at (0.5, 0.2) takes id 2102 in both modes; in symmetric mode it is a
        // pair.
        f.shaper.AddPoint(0.5f, 0.2f);
        // Symmetric removal deletes both points of a pair whichever flag is given; free removal
        // deletes only the point matching both id and flag; an unknown id removes nothing.
        f.shaper.RemovePoint(c.id, c.isMirror);
        std::vector<std::uint64_t> ids;
        for (const CurvePoint& p : f.points)
            ids.push_back(p.id);
        EXPECT_EQ(ids, c.idsLeft);
    }
}
