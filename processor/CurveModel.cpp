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

namespace {

// Curves drawn in the editor keep their levels within -1..+1; larger ones only come from a
// damaged or hand-made project. Held to 120 dB above full scale, the rise of a segment, the
// centre removal and the filters after the table all stay far inside float range, so such a
// curve sounds very loud instead of turning the output into NaN for as long as it is in force.
constexpr float kLargestLevel = 1.0e6f;

float Level(const CurvePoint& point)
{
    return std::clamp(point.pos.y, -kLargestLevel, kLargestLevel);
}

// The bend's midpoint fraction k stays this far inside 0..1, so that ln(k / (1 - k)) stays
// finite: tension +-1 bends to a = +-2 ln 999.
constexpr float kSteepestMidpoint = 0.999f;
// A bend or a tension this close to straight is drawn straight.
constexpr float kStraightTolerance = 0.000001f;
// A segment narrower than this is a vertical step.
constexpr float kNarrowestSegment = 1e-12f;

// What a tension value fixes of its segment's bend, so that a table build evaluates the
// logarithm and one exponential once per segment instead of once per entry.
struct Bend {
    bool straight;
    float a;
    float denominator;

    explicit Bend(float tension)
    {
        const float s = std::clamp(tension, -1.0f, 1.0f);
        float k = 0.5f + 0.5f * s;
        k = std::min(k, kSteepestMidpoint);
        k = std::max(k, 1.0f - kSteepestMidpoint);
        a = 0.0f;
        denominator = 1.0f;
        straight = std::fabs(k - 0.5f) < kStraightTolerance;
        if (straight)
            return;
        a = 2.0f * std::log(k / (1.0f - k));
        straight = std::fabs(a) < kStraightTolerance;
        if (!straight)
            denominator = 1.0f - std::exp(-a);
    }

    float operator()(float t) const { return straight ? t : (1.0f - std::exp(-a * t)) / denominator; }
};

struct Segment {
    float x0, x1, y0, rise, width;
    bool vertical;
    Bend bend;

    Segment(const CurvePoint& from, const CurvePoint& to)
        : x0(from.pos.x), x1(to.pos.x), y0(Level(from)), rise(Level(to) - Level(from)),
          width(to.pos.x - from.pos.x), vertical(std::fabs(width) < kNarrowestSegment), bend(from.tension)
    {
    }

    float At(float x) const
    {
        if (vertical)
            return y0;
        const float u = std::clamp((x - x0) / width, 0.0f, 1.0f);
        return y0 + rise * bend(u);
    }
};

bool AscendingInX(const CurvePoints& points)
{
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        if (!(points[k].pos.x <= points[k + 1].pos.x))
            return false;
    }
    return true;
}

constexpr CurveTable MakeInputGrid()
{
    CurveTable grid{};
    for (std::size_t i = 0; i < kCurveTableSize; ++i)
        grid[i] = CurveTableInput(i);
    return grid;
}
constexpr CurveTable kInputGrid = MakeInputGrid();

// For a list in ascending x, each segment's entries form one run of the table: filling run
// after run gives the entries that the search from the start of the list gives, with the
// segment's constants and branches settled once per run.
void FillAscending(CurveTable& table, const CurvePoints& points)
{
    const float firstX = points.front().pos.x;
    const float lastX = points.back().pos.x;
    std::size_t i = 0;
    for (; i < kCurveTableSize && kInputGrid[i] <= firstX; ++i)
        table[i] = Level(points.front());
    for (std::size_t k = 0; k + 1 < points.size() && i < kCurveTableSize; ++k) {
        const Segment segment(points[k], points[k + 1]);
        const float end = std::min(segment.x1, std::nextafter(lastX, -2.0f));
        std::size_t runEnd = i;
        while (runEnd < kCurveTableSize && kInputGrid[runEnd] <= end)
            ++runEnd;
        if (segment.vertical) {
            std::fill(table.begin() + static_cast<std::ptrdiff_t>(i),
                      table.begin() + static_cast<std::ptrdiff_t>(runEnd), segment.y0);
        } else if (segment.bend.straight) {
            for (; i < runEnd; ++i) {
                const float u = std::clamp((kInputGrid[i] - segment.x0) / segment.width, 0.0f, 1.0f);
                table[i] = segment.y0 + segment.rise * u;
            }
        } else {
            for (; i < runEnd; ++i) {
                const float u = std::clamp((kInputGrid[i] - segment.x0) / segment.width, 0.0f, 1.0f);
                table[i] = segment.y0 + segment.rise * segment.bend(u);
            }
        }
        i = runEnd;
    }
    for (; i < kCurveTableSize; ++i)
        table[i] = Level(points.back());
}

void FillAnyOrder(CurveTable& table, const CurvePoints& points)
{
    const CurvePoint& first = points.front();
    const CurvePoint& last = points.back();
    for (std::size_t i = 0; i < kCurveTableSize; ++i) {
        const float x = kInputGrid[i];
        float y = 0.0f; // only a list out of x order leaves entries no segment covers
        if (x <= first.pos.x) {
            y = Level(first);
        } else if (x >= last.pos.x) {
            y = Level(last);
        } else {
            for (std::size_t k = 0; k + 1 < points.size(); ++k) {
                if (points[k].pos.x <= x && x <= points[k + 1].pos.x) {
                    y = Segment(points[k], points[k + 1]).At(x);
                    break;
                }
            }
        }
        table[i] = y;
    }
}

} // namespace

float TensionCurve(float t, float tension)
{
    return Bend(tension)(t);
}

void RebuildCurveTable(CurveTable& table, const CurvePoints& points)
{
    if (points.empty())
        return;
    if (points.size() == 1) {
        table.fill(Level(points.front()));
        return;
    }
    if (AscendingInX(points))
        FillAscending(table, points);
    else
        FillAnyOrder(table, points);

    const float centre = (table[kCurveTableSize / 2 - 1] + table[kCurveTableSize / 2]) * 0.5f;
    for (float& entry : table)
        entry -= centre;
}
