/*
 * Turns pointer input on the shaper into edits of its point list. A press inside the square or its
 * 10-pixel margin picks the nearest point or handle within reach and records it by id and mirror
 * flag. Motion then either moves that point or turns the pointer's height into its segment's
 * tension. A release ends the drag, resets the highlight and drives double clicks: on a handle the
 * tension resets, an inner point is removed, and a point is added in empty space. Hit tests read
 * dotScreen, so they rely on the handle positions stored by the last Draw.
 */
#include "Shaper.hpp"

#include "PointerEvent.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace {

// 20 window pixels at every scale.
constexpr float kReachSquared = 400.0f;
constexpr float kAreaMargin = 10.0f;
constexpr std::int64_t kDoubleClickNs = 249'999'999;
// The x of each member of a symmetric centre pair, one on either side of 0; DragPoint snaps to it.
constexpr float kCentrePairX = 0.00001f;
// The smallest x that a point of the symmetric half may take.
constexpr float kMinHalfX = 0.0001f;
// The least x spacing kept between a dragged point and its neighbours.
constexpr float kNeighbourGap = 0.00001f;

// Squared distance, so that reach tests compare against kReachSquared without a square root.
float DistanceSquared(vec2 at, float x, float y)
{
    const float dx = at.x - x;
    const float dy = at.y - y;
    return dx * dx + dy * dy;
}

// The two points of a centre pair share a pixel, so only the one on the pointer's side can
// be grabbed.
bool OnPointerSide(const std::vector<Shaper::Point>& list, std::size_t i, float pointerX)
{
    // The first and last points can always be grabbed.
    if (i == 0 || i + 1 == list.size())
        return true;
    const float x = list[i].pos.x;
    // With the pointer right of centre, the left member of a pair is skipped (at -kCentrePairX,
    // with +kCentrePairX next); the following line skips the right member when the pointer is to
    // the left.
    if (pointerX > 0.0f && x == -kCentrePairX && list[i + 1].pos.x == kCentrePairX)
        return false;
    if (pointerX < 0.0f && x == kCentrePairX && list[i - 1].pos.x == -kCentrePairX)
        return false;
    return true;
}

} // namespace

// Inclusive bounds that reach kAreaMargin past each side of the square.
bool Shaper::InActiveArea(float x, float y) const
{
    return x >= pos.x - kAreaMargin && x <= pos.x + size + kAreaMargin && y >= pos.y - kAreaMargin
           && y <= pos.y + size + kAreaMargin;
}

// Keeps the closest candidate within reach. The comparison is strict, so on a tie the earlier one
// wins, and a point beats its own handle at equal distance.
std::optional<Shaper::Target> Shaper::Nearest(float x, float y, bool sideOfPointer) const
{
    const std::vector<Point>& list = *points;
    const float pointerX = WindowToCurve({x, y}).x;
    float best = std::numeric_limits<float>::max();
    std::optional<Target> found;
    const auto consider = [&](vec2 at, std::size_t index, bool handle) {
        const float d2 = DistanceSquared(at, x, y);
        if (d2 <= kReachSquared && std::sqrt(d2) < best) {
            best = std::sqrt(d2);
            found = Target{index, handle};
        }
    };
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (sideOfPointer && !OnPointerSide(list, i, pointerX))
            continue;
        consider(CurveToWindow(list[i].pos), i, false);
        consider(list[i].dotScreen, i, true);
    }
    return found;
}

// Returns the first hit in list order rather than the closest one, checking each point before its
// handle.
std::optional<Shaper::Target> Shaper::FirstWithinReach(float x, float y) const
{
    const std::vector<Point>& list = *points;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (DistanceSquared(CurveToWindow(list[i].pos), x, y) <= kReachSquared)
            return Target{i, false};
        if (DistanceSquared(list[i].dotScreen, x, y) <= kReachSquared)
            return Target{i, true};
    }
    return std::nullopt;
}

// The clock is read here and passed on, so the timing logic below takes the time as an argument.
bool Shaper::OnMouse(const DGL::Widget::MouseEvent& ev)
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return OnMouse(ev, std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

bool Shaper::OnMouse(const DGL::Widget::MouseEvent& ev, std::int64_t nowNs)
{
    const vec2 pointer = PointerPosition(ev.pos);
    if (ev.press)
        return IsLeftButton(ev) && Press(pointer.x, pointer.y);
    // Only left releases inside the area count toward double clicks, but every release goes on to
    // Release whatever the button.
    const bool changed = IsLeftButton(ev) && InActiveArea(pointer.x, pointer.y)
                         && DoubleClickStep(pointer.x, pointer.y, nowNs);
    return Release(changed, pointer.x, pointer.y);
}

bool Shaper::Press(float x, float y)
{
    if (!InActiveArea(x, y))
        return false;
    // dragging is set even when nothing is hit; OnMotion then skips hover highlighting until the
    // release.
    dragging = true;
    const auto target = Nearest(x, y, true);
    if (!target)
        return false;
    const Point& picked = (*points)[target->index];
    // OnMotion finds the dragged point again by id and mirror flag on every move, rather than
    // keeping an index.
    draggedId = picked.id;
    draggedIsMirror = picked.isMirror;
    draggingHandle = target->handle;
    return true;
}

// Only releases count as clicks; points and handles keep their own time apart from empty space.
bool Shaper::DoubleClickStep(float x, float y, std::int64_t nowNs)
{
    if (const auto target = FirstWithinReach(x, y)) {
        // A release more than 249,999,999 ns after the previous one on a point is only a first
        // click; it is recorded and changes nothing.
        if (nowNs - lastPointClick > kDoubleClickNs) {
            lastPointClick = nowNs;
            return false;
        }
        // The timer is cleared so that a third click is not paired with the second.
        lastPointClick = 0;
        const Point& hit = (*points)[target->index];
        if (target->handle) {
            // A double click on a handle sets that segment's tension back to 0.
            ChangeProgress(hit.id, 0.0f, hit.isMirror);
            return true;
        }
        // The first and last points cannot be removed, so a double click on either changes
        // nothing.
        if (target->index == 0 || target->index + 1 == points->size())
            return false;
        RemovePoint(hit.id, hit.isMirror);
        return true;
    }
    if (nowNs - lastAreaClick > kDoubleClickNs) {
        lastAreaClick = nowNs;
        return false;
    }
    const vec2 curve = WindowToCurve({x, y});
    // The new point is clamped to -1..1 on both axes.
    AddPoint(std::clamp(curve.x, -1.0f, 1.0f), std::clamp(curve.y, -1.0f, 1.0f));
    lastAreaClick = 0;
    return true;
}

bool Shaper::Release(bool changed, float x, float y)
{
    EndDrag();
    // The first point within reach becomes highlighted and the method returns at once; any
    // highlighted points before it in the list are cleared on the way.
    for (Point& p : *points) {
        if (DistanceSquared(CurveToWindow(p.pos), x, y) <= kReachSquared) {
            p.highlighted = true;
            draggingHandle = false;
            return true;
        }
        if (p.highlighted) {
            p.highlighted = false;
            changed = true;
        }
    }
    return changed;
}

void Shaper::EndDrag()
{
    draggedId.reset();
    dragging = false;
}

bool Shaper::OnMotion(const DGL::Widget::MotionEvent& ev)
{
    const vec2 pointer = PointerPosition(ev.pos);
    if (!dragging)
        return InActiveArea(pointer.x, pointer.y) ? UpdateHighlights(pointer.x, pointer.y)
                                                   : UpdateHighlights(-1.0f, -1.0f);
    // The drag began on empty space, so there is nothing to move.
    if (!draggedId)
        return false;
    const auto& list = *points;
    const auto dragged = std::find_if(list.begin(), list.end(), [this, id = *draggedId](const Point& p) {
        return p.id == id && p.isMirror == draggedIsMirror;
    });
    if (dragged == list.end())
        return false;
    const auto b = static_cast<std::size_t>(dragged - list.begin());
    return draggingHandle ? DragHandle(b, pointer.y) : DragPoint(b, pointer.x, pointer.y);
}

// Clamping y into the square first means a drag above or below it pins at the edge.
float Shaper::PointerCurveY(float y) const
{
    return WindowToCurve({pos.x, std::clamp(y, pos.y, pos.y + size)}).y;
}

// The drawing puts a handle at the fraction 0.5 + 0.5 * tension of its segment's rise, so the
// pointer's height within the rise turns back into a tension.
bool Shaper::DragHandle(std::size_t b, float y)
{
    const std::vector<Point>& list = *points;
    // The last point has no segment to its right, so it has no tension.
    if (b + 1 == list.size())
        return false;
    const Point& from = list[b];
    const Point& to = list[b + 1];
    // A segment that is flat in window pixels has no rise to map the pointer onto, so the drag is
    // reported as handled without any change.
    if (std::fabs(CurveToWindow(from.pos).y - CurveToWindow(to.pos).y) <= 0.0001f)
        return true;
    const float rise = to.pos.y - from.pos.y;
    float tension = 0.0f;
    if (std::fabs(rise) >= 0.000001f) {
        // Example: with from at y 0 and to at y 1, a pointer at curve y 0.75 gives a fraction of
        // 0.75 and a tension of 0.5; a pointer beyond either end clamps the tension to ±1.
        const float fraction = std::clamp((PointerCurveY(y) - from.pos.y) / rise, 0.0f, 1.0f);
        tension = (fraction - 0.5f) * 2.0f;
    }
    // In symmetric mode a mirror point stores the negated tension.
    if (Symmetric() && from.isMirror)
        tension = -tension;
    ChangeProgress(from.id, tension, from.isMirror);
    return true;
}

float Shaper::DraggedPointX(std::size_t b, float x) const
{
    const std::vector<Point>& list = *points;
    // The pointer is clamped to the square's width before it is converted to a curve x.
    const float xp = WindowToCurve({std::min(std::max(x, pos.x), pos.x + size), pos.y}).x;
    if (!Symmetric()) {
        float limited = xp;
        // Example: with neighbours at 0.2 and 0.5, a pointer at curve x 0.6 yields 0.49999.
        if (b > 0)
            limited = std::max(list[b - 1].pos.x + kNeighbourGap, limited);
        if (b + 1 < list.size())
            limited = std::min(list[b + 1].pos.x - kNeighbourGap, limited);
        return limited;
    }
    const Point& dragged = list[b];
    // The dragged point is looked up by id in halfPoints, whose neighbours then bound it; if it is
    // not there, the unbounded x is returned.
    const auto half = std::find_if(halfPoints.begin(), halfPoints.end(),
                                   [&dragged](const Point& p) { return p.id == dragged.id; });
    if (half == halfPoints.end())
        return xp;
    const auto j = static_cast<std::size_t>(half - halfPoints.begin());
    float h = std::max(kMinHalfX, xp);
    // A mirror point follows the mirrored pointer: xp -0.3 gives h 0.3, returned as -0.3, while
    // any xp above -0.0001 gives h 0.0001.
    if (dragged.isMirror)
        h = xp > -kMinHalfX ? kMinHalfX : -xp;
    if (j > 0)
        h = std::max(halfPoints[j - 1].pos.x + kNeighbourGap, h);
    if (j + 1 < halfPoints.size())
        h = std::min(halfPoints[j + 1].pos.x - kNeighbourGap, h);
    return dragged.isMirror ? -h : h;
}

bool Shaper::DragPoint(std::size_t b, float x, float y)
{
    const Point& dragged = (*points)[b];
    const std::uint64_t id = dragged.id;
    const bool isMirror = dragged.isMirror;
    // xLocked points keep their x, but y always follows the pointer.
    vec2 to{dragged.xLocked ? dragged.pos.x : DraggedPointX(b, x), PointerCurveY(y)};

    // The two points about the middle of the list snap onto the centre by index alone.
    const std::size_t mid = points->size() / 2;
    const float snap = 10.0f * scale;
    const vec2 centre{pos.x + size * 0.5f, pos.y + size * 0.5f};
    // Example: with 6 points mid is 3, so indexes 2 and 3 snap when the pointer is within 10 *
    // scale px of the square's centre.
    if ((b + 1 == mid || b == mid) && DistanceSquared(centre, x, y) <= snap * snap) {
        to.y = 0.0f;
        if (!Symmetric())
            to.x = 0.0f;
        else if (to.x > 0.0f)
            to.x = kCentrePairX;
        else if (to.x < 0.0f)
            to.x = -kCentrePairX;
    }
    MovePoint(id, to.x, to.y, isMirror);
    return true;
}

bool Shaper::UpdateHighlights(float x, float y)
{
    // Hover highlights do not change while a drag is under way.
    if (dragging)
        return false;
    const auto target = Nearest(x, y, false);
    bool changed = false;
    std::vector<Point>& list = *points;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const bool picked = target && target->index == i;
        const bool point = picked && !target->handle;
        const bool handle = picked && target->handle;
        // Across all points, at most one flag ends up set: the nearest target's point flag or its
        // handle flag.
        changed = changed || list[i].highlighted != point || list[i].highlightedCurve != handle;
        list[i].highlighted = point;
        list[i].highlightedCurve = handle;
    }
    return changed;
}
