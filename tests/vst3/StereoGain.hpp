// Checks of a processed stereo block against its input.
#pragma once

#include <vector>

// True when every output sample is the input sample of its channel and frame at `gain` (what a
// plug-in with the shaped path mixed out and nothing clipped gives); the first that is not is
// recorded as a failed check with its place.
bool OutputIsInputTimes(const std::vector<float> (&in)[2], const std::vector<float> (&out)[2], double gain);
