#include "CurveModel.hpp"

#include <algorithm>
#include <cmath>

CurvePoints DefaultCurve()
{
    CurvePoints points(4);
    points[0].id = 1;
    points[0].pos = {-1.0f, -1.0f};
    points[0].xLocked = true;
    points[1].id = 2;
    points[1].pos = {-0.00001f, 0.0f};
    points[2].id = 2;
    points[2].pos = {0.00001f, 0.0f};
    points[2].isMirror = true;
    points[3].id = 1;
    points[3].pos = {1.0f, 1.0f};
    points[3].xLocked = true;
    points[3].isMirror = true;
    return points;
}

float TensionCurve(float t, float tension)
{
    const float s = std::clamp(tension, -1.0f, 1.0f);
    float k = 0.5f + 0.5f * s;
    k = std::min(k, 0.999f);
    k = std::max(k, 1.0f - 0.999f);
    if (std::fabs(k - 0.5f) < 0.000001f)
        return t;
    const float a = 2.0f * std::log(k / (1.0f - k));
    if (std::fabs(a) < 0.000001f)
        return t;
    return (1.0f - std::exp(-a * t)) / (1.0f - std::exp(-a));
}

float CurveTableInput(std::size_t i)
{
    return (2.0f * static_cast<float>(i)) / static_cast<float>(kCurveTableSize - 1) - 1.0f;
}

namespace {

float SegmentValue(const CurvePoint& a, const CurvePoint& b, float x)
{
    const float d = b.pos.x - a.pos.x;
    if (std::fabs(d) < 1e-12f)
        return a.pos.y;
    const float u = std::clamp((x - a.pos.x) / d, 0.0f, 1.0f);
    const float v = TensionCurve(u, a.tension);
    return a.pos.y + (b.pos.y - a.pos.y) * v;
}

float CurveValue(const CurvePoints& points, float x)
{
    const CurvePoint& first = points.front();
    const CurvePoint& last = points.back();
    if (x <= first.pos.x)
        return first.pos.y;
    if (x >= last.pos.x)
        return last.pos.y;
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        if (points[k].pos.x <= x && x <= points[k + 1].pos.x)
            return SegmentValue(points[k], points[k + 1], x);
    }
    return 0.0f; // only a list out of x order leaves gaps
}

} // namespace

void RebuildCurveTable(CurveTable& table, const CurvePoints& points)
{
    if (points.empty())
        return;
    if (points.size() == 1) {
        table.fill(points.front().pos.y);
        return;
    }
    for (std::size_t i = 0; i < kCurveTableSize; ++i)
        table[i] = CurveValue(points, CurveTableInput(i));

    const float centre = (table[kCurveTableSize / 2 - 1] + table[kCurveTableSize / 2]) * 0.5f;
    for (float& entry : table)
        entry -= centre;
}
