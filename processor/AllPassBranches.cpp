#include "AllPassBranches.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <iterator>

namespace halfband {

void AllPassBranches::set_coefs(const double coefs[kCoefCount])
{
    std::transform(coefs, coefs + kCoefCount, coef, [](double c) { return static_cast<float>(c); });
}

void AllPassBranches::clear()
{
    std::fill(std::begin(mem), std::end(mem), 0.0f);
}

// Inf and NaN are the values whose exponent bits are all set. Testing the bits with no early
// exit lets the compiler check four memory slots at a time; it runs after every chunk.
bool AllPassBranches::is_finite() const
{
    constexpr std::uint32_t kExponent = 0x7f800000u;
    std::uint32_t broken = 0;
    for (float v : mem)
        broken |= (std::bit_cast<std::uint32_t>(v) & kExponent) == kExponent;
    return broken == 0;
}

// Two sections of a branch at a time. Their output cb (ca x + ta) + tb, where ta and tb are
// the sections' memory terms, is evaluated as cb (ca x) + (cb ta + tb): the input reaches the
// pair's output through two multiplies and an add while the rest, which needs only the memory,
// is ready early. The chain of stages that a frame runs through gets that much shorter.
void AllPassBranches::process(float& branch0, float& branch1)
{
    float* const in[2] = {&branch0, &branch1};
    for (int j = 0; j < kCoefCount; j += 4) {
        for (int b = 0; b < 2; ++b) {
            const int s = j + b;
            const float x = *in[b];
            const float ta = mem[s] - mem[s + 2] * coef[s];
            const float tb = mem[s + 2] - mem[s + 4] * coef[s + 2];
            const float scaled = x * coef[s];
            mem[s] = x;
            mem[s + 2] = scaled + ta;
            *in[b] = coef[s + 2] * scaled + (coef[s + 2] * ta + tb);
        }
    }
    mem[kCoefCount] = branch0;
    mem[kCoefCount + 1] = branch1;
}

} // namespace halfband
