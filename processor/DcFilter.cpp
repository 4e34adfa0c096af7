/*
 * Runs the DC blocker on both channels together in the two double lanes of SSE2, each sample
 * widened from float and each output narrowed back. The channels' memory is loaded before the loop
 * and stored after it, so consecutive blocks join without a break.
 */
#include "DcFilter.hpp"

#include <emmintrin.h>

// Lanes: left, right. The two channels' feedback chains run side by side.
void FilterDcStereo(double prevIn[2], double prevOut[2], double pole, float* left, float* right,
                    int frames, bool on)
{
    // This reads the block's last sample, which is why a call needs at least one frame.
    if (!on) {
        prevOut[0] = left[frames - 1];
        prevOut[1] = right[frames - 1];
        return;
    }
    const __m128d r = _mm_set1_pd(pole);
    __m128d in = _mm_loadu_pd(prevIn);
    __m128d out = _mm_loadu_pd(prevOut);
    for (int n = 0; n < frames; ++n) {
        const __m128 pair = _mm_unpacklo_ps(_mm_load_ss(left + n), _mm_load_ss(right + n));
        const __m128d x = _mm_cvtps_pd(pair);
        const __m128 y = _mm_cvtpd_ps(_mm_add_pd(_mm_sub_pd(x, in), _mm_mul_pd(r, out)));
        _mm_store_ss(left + n, y);
        _mm_store_ss(right + n, _mm_shuffle_ps(y, y, _MM_SHUFFLE(1, 1, 1, 1)));
        in = x;
        // The fed-back output is the rounded float widened again, not the double sum.
        out = _mm_cvtps_pd(y);
    }
    _mm_storeu_pd(prevIn, in);
    _mm_storeu_pd(prevOut, out);
}
