// The transfer curve: its default points, the one segment formula, and the lookup table
// that the audio path samples it into.
#pragma once

#include "CurvePoint.hpp"

#include <array>
#include <cstddef>

inline constexpr std::size_t kCurveTableSize = 2048;
using CurveTable = std::array<float, kCurveTableSize>;

// The identity line with a flat piece 0.00002 wide at the origin: two mirror pairs.
CurvePoints DefaultCurve();

// Maps the fraction t (0..1) of a segment's width to the fraction of its rise.
float TensionCurve(float t, float tension);

// Input value that table entry i stands for: -1 at entry 0, +1 at the last entry.
constexpr float CurveTableInput(std::size_t i)
{
    return (2.0f * static_cast<float>(i)) / static_cast<float>(kCurveTableSize - 1) - 1.0f;
}

// Samples the curve into the table. An empty list leaves the table as it was. Levels beyond
// 1e6 either way count as 1e6, so that any list of finite points gives a finite table.
void RebuildCurveTable(CurveTable& table, const CurvePoints& points);
