// Half-band polyphase IIR resampling: the elliptic coefficient designer and the two-times
// up- and down-samplers (single precision, 16 coefficients) that the oversampler is built of.
#pragma once

#include "AllPassBranches.hpp"

#if defined(__SSE2__)
#include "AllPassBranchesSse.hpp"
#endif

namespace halfband {

// Designs nbr_coefs all-pass coefficients for a half-band filter whose transition band is
// `transition` (a fraction of the rate the stage runs at, 0 < transition < 0.5).
void compute_coefs_spec_order_tbw(double coefs[], int nbr_coefs, double transition);

// Stop-band attenuation in dB that the design above reaches.
double compute_atten_from_order_tbw(int nbr_coefs, double transition);

class Upsampler2x;
class Downsampler2x;

// Both channels of one stage at once, with the same results bit for bit as the per-channel
// calls below. Each object keeps serving its own channel.
inline void UpsampleStereo(Upsampler2x& left, Upsampler2x& right, float inLeft, float inRight,
                           float outLeft[2], float outRight[2]);
inline void DownsampleStereo(Downsampler2x& left, Downsampler2x& right, const float inLeft[2],
                             const float inRight[2], float& outLeft, float& outRight);

class Upsampler2x {
public:
    void set_coefs(const double coefs[kCoefCount]);
    void clear_buffers();
    // One sample in, two out at twice the rate, the earlier first.
    void process_sample(float& out0, float& out1, float input);
    bool has_finite_state() const;

private:
    friend void UpsampleStereo(Upsampler2x&, Upsampler2x&, float, float, float[2], float[2]);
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
    friend void DownsampleStereo(Downsampler2x&, Downsampler2x&, const float[2], const float[2],
                                 float&, float&);
    AllPassBranches branches;
};

#if defined(__SSE2__)

inline void UpsampleStereo(Upsampler2x& left, Upsampler2x& right, float inLeft, float inRight,
                           float outLeft[2], float outRight[2])
{
    const __m128 y = sse::processStereo(left.branches, right.branches,
                                        _mm_setr_ps(inLeft, inLeft, inRight, inRight));
    outLeft[0] = sse::lane<0>(y);
    outLeft[1] = sse::lane<1>(y);
    outRight[0] = sse::lane<2>(y);
    outRight[1] = sse::lane<3>(y);
}

inline void DownsampleStereo(Downsampler2x& left, Downsampler2x& right, const float inLeft[2],
                             const float inRight[2], float& outLeft, float& outRight)
{
    const __m128 y = sse::processStereo(left.branches, right.branches,
                                        _mm_setr_ps(inLeft[1], inLeft[0], inRight[1], inRight[0]));
    const __m128 sums = _mm_add_ps(y, _mm_shuffle_ps(y, y, _MM_SHUFFLE(2, 3, 0, 1)));
    const __m128 halves = _mm_mul_ps(sums, _mm_set1_ps(0.5f));
    outLeft = sse::lane<0>(halves);
    outRight = sse::lane<2>(halves);
}

#else

inline void UpsampleStereo(Upsampler2x& left, Upsampler2x& right, float inLeft, float inRight,
                           float outLeft[2], float outRight[2])
{
    left.process_sample(outLeft[0], outLeft[1], inLeft);
    right.process_sample(outRight[0], outRight[1], inRight);
}

inline void DownsampleStereo(Downsampler2x& left, Downsampler2x& right, const float inLeft[2],
                             const float inRight[2], float& outLeft, float& outRight)
{
    outLeft = left.process_sample(inLeft);
    outRight = right.process_sample(inRight);
}

#endif

} // namespace halfband
