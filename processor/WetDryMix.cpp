#include "WetDryMix.hpp"

#include <xmmintrin.h>

namespace {

// One frame per lane, in the order of operations of the scalar formula. The clipper takes
// min(1, y) and then max(-1, ·) in the operand order that makes the lanes pick as std::min(y,
// 1) and std::max(·, -1) do, so a NaN passes through unchanged.
__m128 Mixed(__m128 dry, __m128 wet, __m128 dryShare, __m128 wetShare, __m128 gOut, bool clip)
{
    const __m128 sum = _mm_add_ps(_mm_mul_ps(dry, dryShare), _mm_mul_ps(wetShare, wet));
    const __m128 y = _mm_mul_ps(sum, gOut);
    if (!clip)
        return y;
    return _mm_max_ps(_mm_set1_ps(-1.0f), _mm_min_ps(_mm_set1_ps(1.0f), y));
}

} // namespace

void MixToOutput(const float* dry, const float* wet, float* out, int frames, float wetShare,
                 float gOut, bool clip)
{
    const __m128 dryShare = _mm_set1_ps(1.0f - wetShare);
    const __m128 share = _mm_set1_ps(wetShare);
    const __m128 level = _mm_set1_ps(gOut);
    int n = 0;
    for (; n + 4 <= frames; n += 4)
        _mm_storeu_ps(out + n, Mixed(_mm_loadu_ps(dry + n), _mm_loadu_ps(wet + n), dryShare, share,
                                     level, clip));
    for (; n < frames; ++n)
        _mm_store_ss(out + n, Mixed(_mm_load_ss(dry + n), _mm_load_ss(wet + n), dryShare, share,
                                    level, clip));
}
