// Half-band polyphase IIR resampling: the elliptic coefficient designer and the two-times
// up- and down-samplers (single precision, 16 coefficients) that the oversampler is built of.
#pragma once

#include "AllPassBranches.hpp"
#include "AllPassBranchesSse.hpp"

namespace halfband {

// Designs nbr_coefs all-pass coefficients for a half-band filter whose transition band is
// `transition` (a fraction of the rate the stage runs at, 0 < transition < 0.5).
void compute_coefs_spec_order_tbw(double coefs[], int nbr_coefs, double transition);

// Stop-band attenuation in dB that the design above reaches.
double compute_atten_from_order_tbw(int nbr_coefs, double transition);

class Upsampler2x;
class Downsampler2x;

// Both channels of one stage at once, `count` samples in per channel, with the same results
// bit for bit as the per-channel calls below. Each object keeps serving its own channel. The
// up-sampler writes 2·count samples per channel; the down-sampler reads 2·count.
inline void UpsampleStereo(Upsampler2x& left, Upsampler2x& right, const float* inLeft,
                           const float* inRight, float* outLeft, float* outRight, int count);
inline void DownsampleStereo(Downsampler2x& left, Downsampler2x& right, const float* inLeft,
                             const float* inRight, float* outLeft, float* outRight, int count);

class Upsampler2x {
public:
    void set_coefs(const double coefs[kCoefCount]);
    void clear_buffers();
    // One sample in, two out at twice the rate, the earlier first.
    void process_sample(float& out0, float& out1, float input);
    bool has_finite_state() const;

private:
    friend void UpsampleStereo(Upsampler2x&, Upsampler2x&, const float*, const float*, float*,
                               float*, int);
    AllPassBranches branches;
};

class Downsampler2x {
public:
    void set_coefs(const double coefs[kCoefCount]);
    void clear_buffers();
    // Two samples at twice the rate, the earlier first; one out.
    float process_sample(const float input[2]);
    bool has_finite_state() const;

private:
    friend void DownsampleStereo(Downsampler2x&, Downsampler2x&, const float*, const float*,
                                 float*, float*, int);
    AllPassBranches branches;
};

inline void UpsampleStereo(Upsampler2x& left, Upsampler2x& right, const float* inLeft,
                           const float* inRight, float* outLeft, float* outRight, int count)
{
    sse::processStereo(
        left.branches, right.branches, count,
        [&](int i) { return _mm_setr_ps(inLeft[i], inLeft[i], inRight[i], inRight[i]); },
        [&](int i, __m128 y) { sse::storePairs(outLeft + 2 * i, outRight + 2 * i, y); });
}

inline void DownsampleStereo(Downsampler2x& left, Downsampler2x& right, const float* inLeft,
                             const float* inRight, float* outLeft, float* outRight, int count)
{
    sse::processStereo(
        left.branches, right.branches, count,
        [&](int i) {
            return _mm_setr_ps(inLeft[2 * i + 1], inLeft[2 * i], inRight[2 * i + 1], inRight[2 * i]);
        },
        [&](int i, __m128 y) {
            const __m128 sums = _mm_add_ps(y, _mm_shuffle_ps(y, y, _MM_SHUFFLE(2, 3, 0, 1)));
            const __m128 halves = _mm_mul_ps(sums, _mm_set1_ps(0.5f));
            outLeft[i] = sse::lane<0>(halves);
            outRight[i] = sse::lane<2>(halves);
        });
}

} // namespace halfband
