// The curve editor: the square graph in which the user shapes the transfer curve. It edits the
// editor's point list in place; while symmetry is on it works on the half list of points with
// x >= 0 and derives the full, point-symmetric list from it.
#pragma once

#include "CurvePoint.hpp"
#include "DrawContext.hpp"

#include <Widget.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class Shaper {
public:
    using Point = CurvePoint;
    static constexpr std::size_t kScopeSize = 512;

    Shaper(DrawContext& context, std::vector<Point>& points, bool& symmetry, float scale, vec2 position,
           float size);

    void SetScale(float newScale);

    vec2 CurveToWindow(vec2 curve) const;
    vec2 WindowToCurve(vec2 window) const;

    void MovePoint(std::uint64_t id, float x, float y, bool isMirror);
    void ChangeProgress(std::uint64_t id, float tension, bool isMirror);
    void AddPoint(float x, float y);
    void RemovePoint(std::uint64_t id, bool isMirror);
    void SyncPoints();
    void RebuildPoints();

    void Draw();

    bool OnMouse(const DGL::Widget::MouseEvent& ev);
    // The same with the steady clock's reading in nanoseconds given, which decides double-clicks.
    bool OnMouse(const DGL::Widget::MouseEvent& ev, std::int64_t nowNs);
    bool OnMotion(const DGL::Widget::MotionEvent& ev);
    bool UpdateHighlights(float x, float y);
    // Ends a drag whose release another widget took, without counting that release as a click.
    void EndDrag();

    float scale;
    std::int64_t lastPointClick = 0;
    std::int64_t lastAreaClick = 0;
    DrawContext* context;
    vec2 pos;
    float size;
    vec2 unscaledPos;
    float unscaledSize;
    bool dragging = false;
    // Id of the picked point; empty when the press picked nothing.
    std::optional<std::uint64_t> draggedId;
    bool draggedIsMirror = false;
    bool draggingHandle = false;
    std::array<float, kScopeSize> scopeSamples{};
    bool* symmetry;
    std::uint64_t nextId = 100;
    std::vector<Point>* points;
    std::vector<Point> halfPoints;

private:
    struct Target {
        std::size_t index;
        bool handle;
    };

    bool Symmetric() const { return *symmetry; }
    bool InActiveArea(float x, float y) const;
    // Nearest point or handle within reach; with sideOfPointer, only the centre point on the
    // pointer's side of a centre pair at +-0.00001 can be taken.
    std::optional<Target> Nearest(float x, float y, bool sideOfPointer) const;
    std::optional<Target> FirstWithinReach(float x, float y) const;
    // Sets a tension in the full list and gives the mirror image of that segment the negated
    // one; the middle segment stays straight.
    void SetMirroredTension(std::uint64_t id, float tension, bool isMirror);

    bool Press(float x, float y);
    bool DoubleClickStep(float x, float y, std::int64_t nowNs);
    bool Release(bool changed, float x, float y);
    float PointerCurveY(float y) const;
    bool DragHandle(std::size_t b, float y);
    float DraggedPointX(std::size_t b, float x) const;
    bool DragPoint(std::size_t b, float x, float y);
};
