#include "HalfBand.hpp"

#include <cassert>
#include <cfloat>
#include <cmath>
#include <numbers>

namespace halfband {

namespace {

// Selectivity k = tan(wp/2) / tan(ws/2) of a half-band filter whose transition band of width
// `transition` is centred on a quarter of the rate; the two tangents are reciprocal.
double selectivity(double transition)
{
    const double t = std::tan((1.0 - 2.0 * transition) * std::numbers::pi / 4.0);
    return t * t;
}

// Converges quadratically: a few rounds reach full precision, the bound only stops the last
// bit from flickering between the two means.
double arithmeticGeometricMean(double a, double b)
{
    for (int round = 0; round < 16 && a != b; ++round) {
        const double mean = (a + b) / 2.0;
        b = std::sqrt(a * b);
        a = mean;
    }
    return a;
}

// Nome q = exp(-pi K'/K) of modulus k, exact through the complete elliptic integrals. The usual
// truncated series in (1 - sqrt(k'))/(1 + sqrt(k')) is off far enough that the designed filter
// misses its predicted attenuation: by a hundredth of a dB at our order, by dBs at narrow
// transitions.
double nome(double k)
{
    const double kp = std::sqrt((1.0 - k) * (1.0 + k));
    return std::exp(-std::numbers::pi * arithmeticGeometricMean(1.0, kp)
                    / arithmeticGeometricMean(1.0, k));
}

// theta1(v, q) / theta4(v, q), which is sqrt(k) sn(2 K v / pi, k) for the modulus k of nome q.
double scaledSn(double v, double q)
{
    double numerator = 0.0;
    double denominator = 1.0;
    for (int m = 0; m < 64; ++m) {
        const double sign = (m % 2 == 0) ? 1.0 : -1.0;
        const double numeratorWeight = std::pow(q, m * (m + 1));
        numerator += sign * numeratorWeight * std::sin((2 * m + 1) * v);
        denominator -= 2.0 * sign * std::pow(q, (m + 1) * (m + 1)) * std::cos(2 * (m + 1) * v);
        if (numeratorWeight < DBL_EPSILON * 1e-4) {
            break;
        }
    }
    return 2.0 * std::pow(q, 0.25) * numerator / denominator;
}

int filterOrder(int nbr_coefs)
{
    return 2 * nbr_coefs + 1;
}

} // namespace

void compute_coefs_spec_order_tbw(double coefs[], int nbr_coefs, double transition)
{
    assert(nbr_coefs > 0 && transition > 0.0 && transition < 0.5);
    const double k = selectivity(transition);
    const double q = nome(k);
    const int order = filterOrder(nbr_coefs);
    // Valenzuela and Constantinides: the poles of the odd-order elliptic half-band filter lie
    // on the imaginary axis, at z^2 = -coef, one per section, in rising order.
    for (int i = 1; i <= nbr_coefs; ++i) {
        const double w = scaledSn(i * std::numbers::pi / order, q);
        const double w2 = w * w;
        const double x = std::sqrt((1.0 - w2 * k) * (1.0 - w2 / k)) / (1.0 + w2);
        coefs[i - 1] = (1.0 - x) / (1.0 + x);
    }
}

double compute_atten_from_order_tbw(int nbr_coefs, double transition)
{
    assert(nbr_coefs > 0 && transition > 0.0 && transition < 0.5);
    // The discrimination modulus k1 has nome q^order. The two half-band outputs are power
    // complementary, which fixes the ripple factor at eps^2 = k1 and so the stop band's
    // squared gain at k1 / (1 + k1).
    const double q1 = std::pow(nome(selectivity(transition)), filterOrder(nbr_coefs));
    const double sqrtK1 = scaledSn(std::numbers::pi / 2.0, q1);
    return 10.0 * std::log10(1.0 + 1.0 / (sqrtK1 * sqrtK1));
}

} // namespace halfband
