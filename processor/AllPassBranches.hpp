// The two all-pass branches of one half-band stage, H(z) = (A0(z^2) + z^-1 A1(z^2)) / 2, in
// single precision. Each branch is a chain of first-order sections (a + z^-1) / (1 + a z^-1) at
// the lower rate; coefficient j belongs to branch j % 2.
#pragma once

namespace halfband {

inline constexpr int kCoefCount = 16;

struct AllPassBranches {
    alignas(16) float coef[kCoefCount] = {};
    // mem[j] is the last input of section j, mem[kCoefCount + b] the last output of branch b:
    // a section's last output is the next section's last input, so one slot serves both.
    alignas(16) float mem[kCoefCount + 2] = {};

    void set_coefs(const double coefs[kCoefCount]);
    void clear();
    bool is_finite() const;
    // Runs one sample through each branch, in place.
    void process(float& branch0, float& branch1);
};

} // namespace halfband
