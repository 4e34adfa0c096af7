/*
 * Paints the shaper from back to front: two faint radial glows inside the rounded square, the
 * scope trace, the centre cross lines, the frame, the curve through the points, each segment's
 * tension handle and then the points. Curve coordinates reach the window through CurveToWindow.
 * The trace and the curve share a horizontal gradient between the theme's two shape colours,
 * reversed for the trace. Drawing also stores each handle's window position in Point::dotScreen,
 * which the pointer code hit-tests, so handle picking follows the last drawn frame.
 */
#include "Shaper.hpp"

#include "CurveModel.hpp"

#include <algorithm>

namespace {

// Each segment is sampled at kSegmentSteps + 1 positions, with both of its ends included.
constexpr int kSegmentSteps = 256;
// Because the step is exact, j = 256 gives u exactly 1.0 and each segment ends precisely on its
// right point.
constexpr float kStepFraction = 1.0f / kSegmentSteps;  // exact: a power of two
// Unscaled.
constexpr float kLineWidth = 2.0f;  // the frame and the curve
constexpr float kHandleRadius = 4.0f;
constexpr float kPointRadius = 5.0f;

// The editor's rounded frame in window pixels; side is both its width and its height.
struct Square {
    float x, y, side, radius;
};

// Fills the whole rounded square with a radial gradient that fades from the colour at 20% alpha at
// the inner radius to transparent at the outer radius, so the glow is cut to the square's shape.
void FillGlow(NVGcontext* vg, const Square& square, vec2 centre, float inner, float outer, const DGL::Color& colour)
{
    nvgBeginPath(vg);
    nvgRoundedRect(vg, square.x, square.y, square.side, square.side, square.radius);
    nvgFillPaint(vg, nvgRadialGradient(vg, centre.x, centre.y, inner, outer, colour.withAlpha(0.2f),
                                       colour.withAlpha(0.0f)));
    nvgFill(vg);
}

void FillRect(NVGcontext* vg, float x, float y, float w, float h, const DGL::Color& colour)
{
    nvgBeginPath(vg);
    nvgRect(vg, x, y, w, h);
    nvgFillColor(vg, colour);
    nvgFill(vg);
}

void FillCircle(NVGcontext* vg, vec2 centre, float radius, const DGL::Color& colour)
{
    nvgBeginPath(vg);
    nvgCircle(vg, centre.x, centre.y, radius);
    nvgFillColor(vg, colour);
    nvgFill(vg);
}

} // namespace

void Shaper::Draw()
{
    NVGcontext* vg = context->nvg;
    const Theme& theme = context->theme;
    const float s = scale;
    // pos and size are used directly as window pixels; only the corner radius is multiplied by the
    // scale here.
    const Square square{pos.x, pos.y, size, 15.0f * s};
    const NVGpaint curvePaint = nvgLinearGradient(vg, pos.x, pos.y, pos.x + size, pos.y,
                                                  theme.shaperShapeGradStart, theme.shaperShapeGradEnd);
    const NVGpaint tracePaint = nvgLinearGradient(vg, pos.x, pos.y, pos.x + size, pos.y,
                                                  theme.shaperShapeGradEnd, theme.shaperShapeGradStart);

    // Fixed window positions, which stay put relative to the square because its corner scales too.
    FillGlow(vg, square, {105.0f * s, 109.0f * s}, 166.0f * s, 366.0f * s, theme.shaperShapeGradStart);
    FillGlow(vg, square, {438.5f * s, 439.5f * s}, 144.5f * s, 344.5f * s, theme.shaperShapeGradEnd);

    nvgBeginPath(vg);
    // Samples are spread evenly across the square: i = 0 sits on the left edge and i = kScopeSize
    // - 1 on the right edge.
    for (std::size_t i = 0; i < kScopeSize; ++i) {
        const float x = pos.x + (static_cast<float>(i) / static_cast<float>(kScopeSize - 1)) * size;
        // A sample of 1 lands size / 8 above the centre, for example 47.5 px when size is 380, and
        // -1 lands just as far below it; window y grows downward, so positive samples rise.
        const float y = pos.y + size * 0.5f - 0.25f * size * scopeSamples[i] * 0.5f;
        if (i == 0)
            nvgMoveTo(vg, x, y);
        else
            nvgLineTo(vg, x, y);
    }
    nvgStrokeWidth(vg, 0.75f * s);
    nvgStrokePaint(vg, tracePaint);
    nvgStroke(vg);

    FillRect(vg, pos.x, pos.y + size * 0.5f, size, 1.25f * s, theme.shaperHLine);
    FillRect(vg, pos.x + size * 0.5f, pos.y, 1.5f * s, size, theme.shaperVLine);

    // The frame is stroked after the trace and the cross lines so that it sits over their ends.
    nvgBeginPath(vg);
    nvgRoundedRect(vg, square.x, square.y, square.side, square.side, square.radius);
    nvgStrokeWidth(vg, kLineWidth * s);
    nvgStrokeColor(vg, theme.shaperFrame);
    nvgStroke(vg);

    // Draw writes dotScreen back into this shared list.
    std::vector<Point>& list = *points;
    if (list.size() >= 2) {
        nvgBeginPath(vg);
        for (std::size_t i = 0; i + 1 < list.size(); ++i) {
            const Point& from = list[i];
            const Point& to = list[i + 1];
            // x moves linearly with u, while TensionCurve shapes the y fraction; the shape of each
            // segment comes from its left point's tension.
            for (int j = 0; j <= kSegmentSteps; ++j) {
                const float u = static_cast<float>(j) * kStepFraction;
                const vec2 at = CurveToWindow({from.pos.x + (to.pos.x - from.pos.x) * u,
                                               from.pos.y + (to.pos.y - from.pos.y) * TensionCurve(u, from.tension)});
                // The whole curve is a single path, so only the very first sample moves the pen;
                // at each join the shared point is repeated as a lineTo.
                if (i == 0 && j == 0)
                    nvgMoveTo(vg, at.x, at.y);
                else
                    nvgLineTo(vg, at.x, at.y);
            }
        }
        nvgStrokeWidth(vg, kLineWidth * s);
        nvgStrokePaint(vg, curvePaint);
        nvgStroke(vg);
    }

    // The handle sits on the drawn curve at its segment's x-midpoint; the marked one goes on top.
    for (const bool marked : {false, true}) {
        for (std::size_t i = 0; i + 1 < list.size(); ++i) {
            Point& from = list[i];
            if (from.highlightedCurve != marked)
                continue;
            const Point& to = list[i + 1];
            // The handle sits at u = 0.5 along x, at the height TensionCurve gives for 0.5 within
            // the rise.
            const float rise = TensionCurve(0.5f, from.tension);
            // Nearest and FirstWithinReach hit-test against this stored position; with fewer than
            // two points, no handle position is written.
            from.dotScreen = CurveToWindow({(from.pos.x + to.pos.x) * 0.5f,
                                            from.pos.y + (to.pos.y - from.pos.y) * rise});
            FillCircle(vg, from.dotScreen, kHandleRadius * s, marked ? theme.shaperHighlitedDot : theme.shaperCurveDot);
        }
    }

    // Highlighted points are left out here so they can be painted last, on top of the others.
    for (const Point& p : list) {
        if (!p.highlighted)
            FillCircle(vg, CurveToWindow(p.pos), kPointRadius * s, theme.shaperDot);
    }
    // The search runs from the back, so if several points are highlighted, only the last one in
    // the list is painted in the highlight colour.
    const auto marked = std::find_if(list.rbegin(), list.rend(), [](const Point& p) { return p.highlighted; });
    if (marked != list.rend())
        FillCircle(vg, CurveToWindow(marked->pos), kPointRadius * s, theme.shaperHighlitedDot);
}
