// Half-band polyphase IIR resampling: the elliptic coefficient designer and the two-times
// up- and down-samplers (single precision, 16 coefficients) that the oversampler is built of.
#pragma once

namespace halfband {

inline constexpr int kCoefCount = 16;

// Designs nbr_coefs all-pass coefficients for a half-band filter whose transition band is
// `transition` (a fraction of the rate the stage runs at, 0 < transition < 0.5).
void compute_coefs_spec_order_tbw(double coefs[], int nbr_coefs, double transition);

// Stop-band attenuation in dB that the design above reaches.
double compute_atten_from_order_tbw(int nbr_coefs, double transition);

class Upsampler2x {
public:
    void set_coefs(const double coefs[kCoefCount]);
    void clear_buffers();
    // One sample in, two out at twice the rate, the earlier first.
    void process_sample(float& out0, float& out1, float input);
    bool has_finite_state() const;

private:
    friend struct StereoAccess;
    float coef[kCoefCount] = {};
    float x[kCoefCount] = {};
    float y[kCoefCount] = {};
};

class Downsampler2x {
public:
    void set_coefs(const double coefs[kCoefCount]);
    void clear_buffers();
    // Two samples at twice the rate, the earlier first; one out.
    float process_sample(const float input[2]);
    bool has_finite_state() const;

private:
    friend struct StereoAccess;
    float coef[kCoefCount] = {};
    float x[kCoefCount] = {};
    float y[kCoefCount] = {};
};

// Both channels of one stage at once, with the same results bit for bit as the per-channel
// calls above. Each object keeps serving its own channel.
void UpsampleStereo(Upsampler2x& left, Upsampler2x& right, float inLeft, float inRight,
                    float outLeft[2], float outRight[2]);
void DownsampleStereo(Downsampler2x& left, Downsampler2x& right, const float inLeft[2],
                      const float inRight[2], float& outLeft, float& outRight);

} // namespace halfband
