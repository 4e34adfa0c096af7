// The last step of the signal path: the dry and the shaped signal mixed, the output level,
// and the optional clipper.
#pragma once

// out[n] = (dry[n]·(1 - wetShare) + wetShare·wet[n])·gOut for `frames` frames of one channel,
// limited to -1..+1 when `clip` is set. `out` may be the memory of the host's input.
void MixToOutput(const float* dry, const float* wet, float* out, int frames, float wetShare,
                 float gOut, bool clip);
