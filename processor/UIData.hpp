// The editor's working record. A read-only copy of it is handed to the processor as a
// snapshot, of which the processor reads only the version and the points.
#pragma once

#include "CurvePoint.hpp"

#include <cstdint>
#include <string>

struct FloatParam {
    float value;   // position in the range, 0..1
    float min;
    float max;
    std::string format = "{:.2f}";
};

struct UIData {
    FloatParam drive{0.5f, -20.0f, 20.0f};
    FloatParam mix{1.0f, 0.0f, 1.0f};
    FloatParam in{0.5f, -20.0f, 6.0f};
    FloatParam out{0.0f, -30.0f, 6.0f};
    bool dcFilter = true;
    bool clipper = true;
    bool symmetry = true;
    std::uint64_t version = 0;
    CurvePoints points;
};
