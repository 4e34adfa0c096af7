#include "HalfBand.hpp"

namespace halfband {

void Upsampler2x::set_coefs(const double coefs[kCoefCount]) { branches.set_coefs(coefs); }
void Upsampler2x::clear_buffers() { branches.clear(); }
bool Upsampler2x::has_finite_state() const { return branches.is_finite(); }

// Of the zero-stuffed input, A0(z^2) passes only the even outputs and z^-1 A1(z^2) only the
// odd ones, so each branch runs once per input sample; dropping the 1/2 gives the gain of
// two that the inserted zeros took away.
void Upsampler2x::process_sample(float& out0, float& out1, float input)
{
    out0 = input;
    out1 = input;
    branches.process(out0, out1);
}

void Downsampler2x::set_coefs(const double coefs[kCoefCount]) { branches.set_coefs(coefs); }
void Downsampler2x::clear_buffers() { branches.clear(); }
bool Downsampler2x::has_finite_state() const { return branches.is_finite(); }

// The kept output lines up with the later sample of the pair, which A0 takes; the earlier
// one is the z^-1 that A1 sees.
float Downsampler2x::process_sample(const float input[2])
{
    float branch0 = input[1];
    float branch1 = input[0];
    branches.process(branch0, branch1);
    return (branch0 + branch1) * 0.5f;
}

} // namespace halfband
