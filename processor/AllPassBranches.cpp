#include "AllPassBranches.hpp"

#include <algorithm>
#include <cmath>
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

bool AllPassBranches::is_finite() const
{
    return std::all_of(std::begin(mem), std::end(mem), [](float v) { return std::isfinite(v); });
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
