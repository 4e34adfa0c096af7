// Reading the curve table at the oversampled rate: the linear interpolation between the two
// entries around a sample, four samples at a time. Values above 1 read the last entry; values
// below -1 and NaN read entry 0.
#pragma once

#include "CurveModel.hpp"

// Replaces `count` samples (a multiple of four, 16-byte aligned) by their table values.
void ShapeSamples(const CurveTable& table, float* samples, int count);

// Replaces four samples (16-byte aligned) by the value of `to` weighted w plus the value of
// `from` weighted 1 - w.
void CrossfadeFour(const CurveTable& to, const CurveTable& from, float w, float* samples);
