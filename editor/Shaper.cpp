/*
 * Implements the curve editor's point edits. Without symmetry, moves, bends, additions and
 * removals act on the full list directly. With symmetry on, they act on halfPoints, and
 * RebuildPoints regenerates the full list as each half point plus its image through the origin.
 * SyncPoints builds halfPoints from the full list and gives it fresh ids. Points are found by id
 * and mirror flag, and lists are re-sorted by x after moves.
 */
#include "Shaper.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

using Points = std::vector<Shaper::Point>;

Points::iterator FirstWithId(Points& list, std::uint64_t id)
{
    // Matches on id alone, whatever the mirror flag.
    return std::find_if(list.begin(), list.end(), [id](const Shaper::Point& p) { return p.id == id; });
}

Points::iterator FirstWith(Points& list, std::uint64_t id, bool isMirror)
{
    return std::find_if(list.begin(), list.end(),
                        [id, isMirror](const Shaper::Point& p) { return p.id == id && p.isMirror == isMirror; });
}

// Stable, so that a mirror image at -0 stays before its point at +0.
void SortByX(Points& list)
{
    std::stable_sort(list.begin(), list.end(),
                     [](const Shaper::Point& a, const Shaper::Point& b) { return a.pos.x < b.pos.x; });
}

void InsertByX(Points& list, const Shaper::Point& point)
{
    // A new point goes before any existing point at the same x.
    const auto at = std::find_if(list.begin(), list.end(),
                                 [&point](const Shaper::Point& p) { return p.pos.x >= point.pos.x; });
    list.insert(at, point);
}

} // namespace

Shaper::Shaper(DrawContext& drawContext, std::vector<Point>& curve, bool& symmetryFlag, float initialScale,
               vec2 position, float side)
    : scale(initialScale), context(&drawContext), pos{position.x * initialScale, position.y * initialScale},
      size(side * initialScale), unscaledPos(position), unscaledSize(side), symmetry(&symmetryFlag), points(&curve)
{
}

void Shaper::SetScale(float newScale)
{
    scale = newScale;
    pos = {unscaledPos.x * newScale, unscaledPos.y * newScale};
    size = unscaledSize * newScale;
}

vec2 Shaper::CurveToWindow(vec2 curve) const
{
    // x of -1 and 1 map to the square's left and right edges; y is flipped, so with size 400 the
    // curve point (0, 0.5) lands 200 right of pos and 100 below it.
    return {(curve.x + 1.0f) * 0.5f * size + pos.x, (1.0f - (curve.y + 1.0f) * 0.5f) * size + pos.y};
}

vec2 Shaper::WindowToCurve(vec2 window) const
{
    // The inverse of CurveToWindow.
    return {((window.x - pos.x) / size) * 2.0f - 1.0f, 1.0f - ((window.y - pos.y) / size) * 2.0f};
}

void Shaper::MovePoint(std::uint64_t id, float x, float y, bool isMirror)
{
    if (!Symmetric()) {
        if (const auto p = FirstWith(*points, id, isMirror); p != points->end())
            p->pos = {x, y};
        SortByX(*points);
        return;
    }
    // Dragging a mirror image to (-0.3, -0.2) puts its half point at (0.3, 0.2).
    const vec2 d = isMirror ? vec2{-x, -y} : vec2{x, y};
    const auto half = FirstWithId(halfPoints, id);
    if (half == halfPoints.end())
        return;
    half->pos = d;
    // Updates both the point and its image in the full list in place instead of rebuilding it.
    if (const auto p = FirstWith(*points, id, false); p != points->end())
        p->pos = d;
    if (const auto p = FirstWith(*points, id, true); p != points->end())
        p->pos = {-d.x, -d.y};
    SortByX(halfPoints);
    SortByX(*points);
}

void Shaper::ChangeProgress(std::uint64_t id, float tension, bool isMirror)
{
    if (!Symmetric()) {
        if (const auto p = FirstWith(*points, id, isMirror); p != points->end())
            p->tension = tension;
        return;
    }
    // A mirror image's handle bends the opposite way, so its tension is negated.
    const float t = isMirror ? -tension : tension;
    // The half list keeps each segment's tension in the point that starts it. The handle of a
    // mirror image bends the image of the half-list segment that ends at its twin, so that
    // segment's start records the change and RebuildPoints gives it back.
    if (const auto half = FirstWithId(halfPoints, id); half != halfPoints.end()) {
        if (!isMirror)
            half->tension = t;
        else if (half != halfPoints.begin())
            std::prev(half)->tension = -t;
    }
    SetMirroredTension(id, t, isMirror);
}

void Shaper::SetMirroredTension(std::uint64_t id, float tension, bool isMirror)
{
    Points& full = *points;
    if (const auto p = FirstWith(full, id, isMirror); p != full.end())
        p->tension = tension;
    const auto twin = FirstWith(full, id, !isMirror);
    // A twin at the front has no segment ending at it.
    if (twin == full.end() || twin == full.begin())
        return;
    const auto k = static_cast<std::size_t>(twin - full.begin());
    const std::size_t middle = (full.size() - 1) / 2;
    // With 3 half points the full list has 6 and middle is 2: the segment from the innermost image
    // to its point crosses the origin and is kept at 0.
    full[k - 1].tension = k - 1 == middle ? 0.0f : -tension;
}

void Shaper::AddPoint(float x, float y)
{
    Point point{};
    point.id = nextId++;
    if (!Symmetric()) {
        point.pos = {x, y};
        InsertByX(*points, point);
        return;
    }
    // A click at (-0.4, 0.3) is stored as its image, the half point (0.4, -0.3).
    point.pos = {std::fabs(x), x < 0.0f ? -y : y};
    InsertByX(halfPoints, point);
    RebuildPoints();
}

void Shaper::RemovePoint(std::uint64_t id, bool isMirror)
{
    if (Symmetric()) {
        // Removing the half point also drops its image through the rebuild; isMirror plays no part
        // here.
        std::erase_if(halfPoints, [id](const Point& p) { return p.id == id; });
        RebuildPoints();
        return;
    }
    std::erase_if(*points, [id, isMirror](const Point& p) { return p.id == id && p.isMirror == isMirror; });
}

void Shaper::SyncPoints()
{
    halfPoints = *points;
    // Points at x = 0 stay in the half list.
    std::erase_if(halfPoints, [](const Point& p) { return p.pos.x < 0.0f; });
    const std::uint64_t first = nextId;
    for (std::size_t i = 0; i < halfPoints.size(); ++i) {
        halfPoints[i].isMirror = false;
        // With nextId 100 and three half points, the ids are 1100, 2101 and 3102.
        halfPoints[i].id = first + 1000 + 1001 * i;
    }
    // One past the last id given: 3103 in that example, so later points never reuse an id.
    nextId = first + 1001 * halfPoints.size();
}

void Shaper::RebuildPoints()
{
    Points& full = *points;
    full.clear();
    // The images go in reverse order, so that points with equal x keep on the left the mirrored
    // order of the right and the curve stays point-symmetric.
    for (auto h = halfPoints.rbegin(); h != halfPoints.rend(); ++h) {
        Point image = *h;
        image.pos = {-h->pos.x, -h->pos.y};
        // Every tension starts at zero and is filled in from the half list once the list is
        // sorted.
        image.tension = 0.0f;
        image.isMirror = true;
        full.push_back(image);
    }
    for (const Point& h : halfPoints) {
        Point self = h;
        self.tension = 0.0f;
        full.push_back(self);
    }
    SortByX(full);
    // Each half point's tension goes onto its own segment and, negated, onto the image segment.
    for (const Point& h : halfPoints)
        SetMirroredTension(h.id, h.isMirror ? -h.tension : h.tension, h.isMirror);
}
