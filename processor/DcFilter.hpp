// The DC blocker y[n] = x[n] - x[n-1] + R y[n-1] of the shaped path, both channels at once, in
// double precision with each output rounded to single precision before it is fed back.
#pragma once

// Filters `frames` (at least one) samples of each channel in place; prevIn and prevOut hold
// the left and the right channel's memory. Switched off, the samples pass unchanged and only
// prevOut follows them.
void FilterDcStereo(double prevIn[2], double prevOut[2], double pole, float* left, float* right,
                    int frames, bool on);
