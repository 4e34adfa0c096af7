// AllPassBranches::process for a left and a right channel at once with SSE2, operation for
// operation, so that the results match the per-channel calls bit for bit. Inline, so that the
// stages of a frame hand their samples over in registers.
#pragma once

#include "AllPassBranches.hpp"

#include <emmintrin.h>

namespace halfband::sse {

// Lanes: left branch 0, left branch 1, right branch 0, right branch 1.
inline __m128 loadPairs(const float* left, const float* right)
{
    const __m128 low = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(left));
    return _mm_loadh_pi(low, reinterpret_cast<const __m64*>(right));
}

inline void storePairs(float* left, float* right, __m128 pairs)
{
    _mm_storel_pi(reinterpret_cast<__m64*>(left), pairs);
    _mm_storeh_pi(reinterpret_cast<__m64*>(right), pairs);
}

// Four floats of each channel as two sets of lanes: the first pair of each, then the second.
struct Quads {
    __m128 first;
    __m128 second;
};

inline Quads loadQuads(const float* left, const float* right)
{
    const __m128 l = _mm_load_ps(left);
    const __m128 r = _mm_load_ps(right);
    return {_mm_movelh_ps(l, r), _mm_movehl_ps(r, l)};
}

inline void storeQuads(float* left, float* right, Quads q)
{
    _mm_store_ps(left, _mm_movelh_ps(q.first, q.second));
    _mm_store_ps(right, _mm_movehl_ps(q.second, q.first));
}

template <int kLane>
float lane(__m128 v)
{
    return _mm_cvtss_f32(_mm_shuffle_ps(v, v, _MM_SHUFFLE(kLane, kLane, kLane, kLane)));
}

inline __m128 processStereo(AllPassBranches& left, AllPassBranches& right, __m128 x)
{
    Quads mem = loadQuads(left.mem, right.mem);
    for (int j = 0; j < kCoefCount; j += 4) {
        const Quads coef = loadQuads(left.coef + j, right.coef + j);
        const Quads next = j + 4 < kCoefCount
                               ? loadQuads(left.mem + j + 4, right.mem + j + 4)
                               : Quads{loadPairs(left.mem + j + 4, right.mem + j + 4), {}};
        const __m128 ta = _mm_sub_ps(mem.first, _mm_mul_ps(mem.second, coef.first));
        const __m128 tb = _mm_sub_ps(mem.second, _mm_mul_ps(next.first, coef.second));
        const __m128 scaled = _mm_mul_ps(x, coef.first);
        const __m128 middle = _mm_add_ps(scaled, ta);
        const __m128 y = _mm_add_ps(_mm_mul_ps(coef.second, scaled),
                                    _mm_add_ps(_mm_mul_ps(coef.second, ta), tb));
        storeQuads(left.mem + j, right.mem + j, {x, middle});
        mem = next;
        x = y;
    }
    storePairs(left.mem + kCoefCount, right.mem + kCoefCount, x);
    return x;
}

} // namespace halfband::sse
