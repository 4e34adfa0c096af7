/*
 * Compares each output sample with gain times its input, channel by channel, stopping at the first
 * mismatch.
 */
#include "StereoGain.hpp"

#include "Check.hpp"

#include <cmath>
#include <cstdio>

bool OutputIsInputTimes(const std::vector<float> (&in)[2], const std::vector<float> (&out)[2], double gain)
{
    for (int ch = 0; ch < 2; ++ch) {
        for (std::size_t n = 0; n < in[ch].size(); ++n) {
            const double expected = gain * in[ch][n];
            // The relative tolerance has a small absolute floor, so an expected 0 from silent
            // input still allows 1e-7.
            if (!CHECK(std::fabs(out[ch][n] - expected) <= 1e-5 * std::fabs(expected) + 1e-7)) {
                std::printf("    channel %d, frame %zu of %zu: %.9g, expected %.9g\n", ch, n, in[ch].size(),
                            static_cast<double>(out[ch][n]), expected);
                return false;
            }
        }
    }
    return true;
}
