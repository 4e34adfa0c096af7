// The control point of the transfer curve. The editor's curve widget names it Shaper::Point;
// it lives here so that the processor and the text formats need no editor header.
#pragma once

#include <cstdint>
#include <vector>

template <typename T>
struct vec2_t {
    T x;
    T y;
};
using vec2 = vec2_t<float>;

struct CurvePoint {
    std::uint64_t id;
    vec2 pos;
    float tension;    // bends the segment from this point to the next; 0 is straight
    bool xLocked;
    bool highlighted;
    bool isMirror;    // the (-x, -y) image of the point with the same id
    vec2 dotScreen;   // window position of this segment's tension handle
    bool highlightedCurve;
};

using CurvePoints = std::vector<CurvePoint>;
