#include "CurveLookup.hpp"

#include <emmintrin.h>

#include <cstdint>

namespace {

constexpr float kLastIndex = static_cast<float>(kCurveTableSize - 1);

// Where four samples fall in the table. The lanes keep the scalar order of operations, so the
// values are the same bits as one sample at a time: p = ((min(s, 1) + 1) / 2) * 2047, entries
// i = trunc(p) and j = min(i + 1, 2047), fraction p - i. Each lane reads the pair of entries
// from `first` on, which is i, or i - 1 at the last entry so that the pair stays inside.
struct Position {
    __m128 inside;    // s >= -1; false for NaN
    __m128 fraction;
    __m128 atLast;    // i is the last entry, which is then the second of the pair
    alignas(16) std::int32_t first[4];
};

Position Locate(__m128 s)
{
    Position at;
    at.inside = _mm_cmpge_ps(s, _mm_set1_ps(-1.0f));
    // min(1, s) as std::min(s, 1) picks: 1 only when 1 < s.
    const __m128 clamped = _mm_min_ps(_mm_set1_ps(1.0f), s);
    __m128 p = _mm_mul_ps(_mm_mul_ps(_mm_add_ps(clamped, _mm_set1_ps(1.0f)), _mm_set1_ps(0.5f)),
                          _mm_set1_ps(kLastIndex));
    p = _mm_and_ps(p, at.inside); // outside lanes read a valid pair and are replaced below
    const __m128i i = _mm_cvttps_epi32(p);
    at.fraction = _mm_sub_ps(p, _mm_cvtepi32_ps(i));
    constexpr auto kLast = static_cast<std::int32_t>(kCurveTableSize - 1);
    const __m128i atLast = _mm_cmpeq_epi32(i, _mm_set1_epi32(kLast));
    at.atLast = _mm_castsi128_ps(atLast);
    _mm_store_si128(reinterpret_cast<__m128i*>(at.first), _mm_add_epi32(i, atLast));
    return at;
}

__m128 Select(__m128 mask, __m128 ifSet, __m128 ifClear)
{
    return _mm_or_ps(_mm_and_ps(mask, ifSet), _mm_andnot_ps(mask, ifClear));
}

// `entry0` is table[0] in every lane, the value of the samples outside.
__m128 Read(const CurveTable& table, __m128 entry0, const Position& at)
{
    const auto pair = [&](int lane) {
        return reinterpret_cast<const __m64*>(table.data() + at.first[lane]);
    };
    const __m128 pairs01 = _mm_loadh_pi(_mm_loadl_pi(_mm_setzero_ps(), pair(0)), pair(1));
    const __m128 pairs23 = _mm_loadh_pi(_mm_loadl_pi(_mm_setzero_ps(), pair(2)), pair(3));
    const __m128 firsts = _mm_shuffle_ps(pairs01, pairs23, _MM_SHUFFLE(2, 0, 2, 0));
    const __m128 entryJ = _mm_shuffle_ps(pairs01, pairs23, _MM_SHUFFLE(3, 1, 3, 1));
    const __m128 entryI = Select(at.atLast, entryJ, firsts);
    const __m128 value = _mm_add_ps(entryI, _mm_mul_ps(_mm_sub_ps(entryJ, entryI), at.fraction));
    return Select(at.inside, value, entry0);
}

} // namespace

void ShapeSamples(const CurveTable& table, float* samples, int count)
{
    const __m128 entry0 = _mm_set1_ps(table[0]);
    for (int k = 0; k < count; k += 4)
        _mm_store_ps(samples + k, Read(table, entry0, Locate(_mm_load_ps(samples + k))));
}

void CrossfadeFour(const CurveTable& to, const CurveTable& from, float w, float* samples)
{
    const Position at = Locate(_mm_load_ps(samples));
    const __m128 target = Read(to, _mm_set1_ps(to[0]), at);
    const __m128 source = Read(from, _mm_set1_ps(from[0]), at);
    const __m128 mixed = _mm_add_ps(_mm_mul_ps(target, _mm_set1_ps(w)),
                                    _mm_mul_ps(source, _mm_set1_ps(1.0f - w)));
    _mm_store_ps(samples, mixed);
}
