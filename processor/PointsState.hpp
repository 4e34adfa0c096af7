// The "points" state: the curve with its version stamp, and the JSON form of its parts.
#pragma once

#include "CurvePoint.hpp"
#include "JsonRecord.hpp"

#include <cstdint>
#include <string>

struct PointsState {
    std::uint64_t version = 0;
    CurvePoints points;
};

// Version 0 with the default curve: the state of a plug-in whose curve was never edited.
std::string DefaultPointsText();

template <>
struct json::Description<vec2> {
    static constexpr std::tuple fields{
        Field{"x", &vec2::x},
        Field{"y", &vec2::y},
    };
};

// Every member travels, the editor-only ones included.
template <>
struct json::Description<CurvePoint> {
    static constexpr std::tuple fields{
        Field{"id", &CurvePoint::id},
        Field{"pos", &CurvePoint::pos},
        Field{"tension", &CurvePoint::tension},
        Field{"xLocked", &CurvePoint::xLocked},
        Field{"highlighted", &CurvePoint::highlighted},
        Field{"isMirror", &CurvePoint::isMirror},
        Field{"dotScreen", &CurvePoint::dotScreen},
        Field{"highlightedCurve", &CurvePoint::highlightedCurve},
    };
};

template <>
struct json::Description<PointsState> {
    static constexpr std::tuple fields{
        Field{"version", &PointsState::version},
        Field{"points", &PointsState::points},
    };
};
