// AllPassBranches::process for a left and a right channel at once with SSE2, operation for
// operation, so that the results match the per-channel calls bit for bit. Inline, so that a
// block of samples runs through a stage with its memory in registers.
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

// Runs `count` samples through both channels' branches with the memory held in registers from
// the first sample to the last; in(i) gives sample i's lanes, out(i, y) takes its result.
template <class In, class Out>
inline void processStereo(AllPassBranches& left, AllPassBranches& right, int count, In in, Out out)
{
    constexpr int kGroups = kCoefCount / 4;
    Quads coef[kGroups];
    Quads mem[kGroups];
    for (int k = 0; k < kGroups; ++k) {
        coef[k] = loadQuads(left.coef + 4 * k, right.coef + 4 * k);
        mem[k] = loadQuads(left.mem + 4 * k, right.mem + 4 * k);
    }
    __m128 tail = loadPairs(left.mem + kCoefCount, right.mem + kCoefCount);
    for (int i = 0; i < count; ++i) {
        __m128 x = in(i);
        for (int k = 0; k < kGroups; ++k) {
            const __m128 next = k + 1 < kGroups ? mem[k + 1].first : tail;
            const __m128 ta = _mm_sub_ps(mem[k].first, _mm_mul_ps(mem[k].second, coef[k].first));
            const __m128 tb = _mm_sub_ps(mem[k].second, _mm_mul_ps(next, coef[k].second));
            const __m128 scaled = _mm_mul_ps(x, coef[k].first);
            const __m128 middle = _mm_add_ps(scaled, ta);
            const __m128 y = _mm_add_ps(_mm_mul_ps(coef[k].second, scaled),
                                        _mm_add_ps(_mm_mul_ps(coef[k].second, ta), tb));
            mem[k] = {x, middle};
            x = y;
        }
        tail = x;
        out(i, x);
    }
    for (int k = 0; k < kGroups; ++k)
        storeQuads(left.mem + 4 * k, right.mem + 4 * k, mem[k]);
    storePairs(left.mem + kCoefCount, right.mem + kCoefCount, tail);
}

} // namespace halfband::sse
