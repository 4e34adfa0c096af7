/*
 * Tests the halfband library on two levels: the design functions are checked against a
 * double-precision evaluation of the two-branch allpass response, and the float Upsampler2x and
 * Downsampler2x objects are run as real filters. A four-times round trip built from two up and two
 * down stages measures gain and delay, and single stages are fed tones beyond a quarter of the
 * higher rate to measure images and aliases. The stereo block calls must match per-channel calls
 * bit for bit. The objects' memory is checked after non-finite input and after a coefficient
 * reload.
 */
#include "HalfBand.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

namespace {

using namespace halfband;

constexpr double kPi = std::numbers::pi;

// Returns count coefficients for a transition width given as a fraction of the stage's rate.
std::vector<double> design(int count, double transition)
{
    std::vector<double> coefs(static_cast<std::size_t>(count));
    compute_coefs_spec_order_tbw(coefs.data(), count, transition);
    return coefs;
}

// The same design at the fixed kCoefCount, held in an array whose data() is handed to set_coefs.
std::array<double, kCoefCount> designSixteen(double transition)
{
    std::array<double, kCoefCount> coefs{};
    compute_coefs_spec_order_tbw(coefs.data(), kCoefCount, transition);
    return coefs;
}

// Gain of one two-times stage at frequency f (a fraction of the stage's rate), evaluated in
// double from H(z) = (A0(z^2) + z^-1 A1(z^2)) / 2.
double gainDb(const std::vector<double>& coefs, double f)
{
    // Each coefficient c multiplies branch j % 2 by the allpass (c + z^-2) / (1 + c z^-2), so even
    // positions build A0 and odd ones A1. At f = 0 every section is (c + 1) / (1 + c) = 1 and the
    // gain is 0 dB. At f = 0.5, zInv = -1 and zInv2 = 1, so both branches are 1 and the gain is
    // 0.5 * (1 - 1) = 0, minus infinity dB.
    const std::complex<double> zInv = std::polar(1.0, -2.0 * kPi * f);
    const std::complex<double> zInv2 = zInv * zInv;
    std::complex<double> branch[2] = {1.0, 1.0};
    for (std::size_t j = 0; j < coefs.size(); ++j) {
        branch[j % 2] *= (coefs[j] + zInv2) / (1.0 + coefs[j] * zInv2);
    }
    return 20.0 * std::log10(std::abs(0.5 * (branch[0] + zInv * branch[1])));
}

struct GainRange {
    // The bounds start at plus and minus infinity so that the first sample sets both.
    double lowestDb = std::numeric_limits<double>::infinity();
    double highestDb = -std::numeric_limits<double>::infinity();
};

// Gain over [from, to], sampled densely enough to land on the ripple peaks.
GainRange gainRange(const std::vector<double>& coefs, double from, double to)
{
    // With i running to kSteps inclusive, both ends of the range are evaluated, 40001 points in
    // all.
    constexpr int kSteps = 40000;
    GainRange range;
    for (int i = 0; i <= kSteps; ++i) {
        const double db = gainDb(coefs, from + (to - from) * i / kSteps);
        range.lowestDb = std::min(range.lowestDb, db);
        range.highestDb = std::max(range.highestDb, db);
    }
    return range;
}

// Rounds each coefficient through float, so the response reflects coefficients of only float
// precision.
std::vector<double> roundedToFloat(std::vector<double> coefs)
{
    for (double& c : coefs) {
        c = static_cast<float>(c);
    }
    return coefs;
}

TEST(HalfBandDesign, ReachesTheAttenuationItPredicts)
{
    struct Case {
        int count;
        double transition;
    };
    // The cases run from one coefficient to sixteen, and down to a transition of 0.001.
    const Case cases[] = {{1, 0.1}, {2, 0.2}, {4, 0.1}, {8, 0.05}, {12, 0.02}, {16, 0.01},
                          {16, 0.001}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " coefficients, transition " << c.transition);
        const std::vector<double> coefs = design(c.count, c.transition);
        // Poles inside the unit circle, one section after another.
        EXPECT_TRUE(std::is_sorted(coefs.begin(), coefs.end()));
        EXPECT_GT(coefs.front(), 0.0);
        EXPECT_LT(coefs.back(), 1.0);

        const double atten = compute_atten_from_order_tbw(c.count, c.transition);
        // The stop band starts half a transition above a quarter: transition 0.1 gives 0.3 to 0.5.
        // The measured floor must lie within 1e-3 dB below and 0.05 dB above the prediction.
        const double stop = -gainRange(coefs, 0.25 + c.transition / 2, 0.5).highestDb;
        EXPECT_GE(stop, atten - 1e-3);
        EXPECT_LE(stop, atten + 0.05);
        // Power complementarity ties the pass-band ripple to the stop band.
        const double passRipple = -10.0 * std::log10(1.0 - std::pow(10.0, -atten / 10.0));
        const GainRange pass = gainRange(coefs, 0.0, 0.25 - c.transition / 2);
        EXPECT_GE(pass.lowestDb, -passRipple * 1.001 - 1e-12);
        EXPECT_LE(pass.highestDb, 1e-12);
    }
}

TEST(HalfBandDesign, TheOversamplerDesignIsFlatAndQuietInBothPrecisions)
{
    // Sixteen coefficients at transition 0.01 are predicted near 139.9 dB. Rounded to float they
    // must still stay within ±0.001 dB below 0.24 and under -135 dB above 0.26.
    EXPECT_NEAR(compute_atten_from_order_tbw(kCoefCount, 0.01), 139.9, 0.05);
    const std::vector<double> coefs = design(kCoefCount, 0.01);
    for (const std::vector<double>& used : {coefs, roundedToFloat(coefs)}) {
        const GainRange pass = gainRange(used, 0.0, 0.24);
        EXPECT_LE(pass.highestDb, 0.001);
        EXPECT_GE(pass.lowestDb, -0.001);
        EXPECT_LE(gainRange(used, 0.26, 0.5).highestDb, -135.0);
    }
}

// Two up stages and then two down stages, all loaded with the same coefficients: one input becomes
// four samples at four times the rate and then one output again.
struct Chain {
    Upsampler2x up[2];
    Downsampler2x down[2];

    explicit Chain(const double* coefs)
    {
        for (int stage = 0; stage < 2; ++stage) {
            up[stage].set_coefs(coefs);
            down[stage].set_coefs(coefs);
        }
    }

    // up[1] runs twice per input and carries its state between the calls, so s holds the four
    // high-rate samples in time order. down[0] then reduces s[0..1] and s[2..3] to d, and down[1]
    // reduces d to the output.
    float process(float x)
    {
        float a[2];
        float s[4];
        float d[2];
        up[0].process_sample(a[0], a[1], x);
        up[1].process_sample(s[0], s[1], a[0]);
        up[1].process_sample(s[2], s[3], a[1]);
        d[0] = down[0].process_sample(s);
        d[1] = down[0].process_sample(s + 2);
        return down[1].process_sample(d);
    }
};

TEST(HalfBandResampling, FourTimesRoundTripKeepsTheGainAndDelaysBySevenSamples)
{
    const auto coefs = designSixteen(0.01);
    Chain sineChain(coefs.data());
    // Settling and measuring each span 100 whole periods of 48 samples, so the sine and cosine
    // sums are exact projections with no leakage.
    constexpr int kPeriod = 48; // 1 kHz at 48 kHz
    constexpr int kSettle = 100 * kPeriod;
    constexpr int kMeasured = 100 * kPeriod;
    const double w = 2.0 * kPi / kPeriod;
    double inPhase = 0.0;
    double quadrature = 0.0;
    double inputPower = 0.0;
    for (int n = 0; n < kSettle + kMeasured; ++n) {
        const float x = static_cast<float>(0.5 * std::sin(w * n));
        const float y = sineChain.process(x);
        if (n >= kSettle) {
            inPhase += y * std::sin(w * n);
            quadrature += y * std::cos(w * n);
            inputPower += double(x) * x;
        }
    }
    // Over whole periods each projection of a sine of amplitude A sums to A·N/2, hence 2·hypot/N.
    // The input power of 0.5·sin averages 0.125, and sqrt(2 · 0.125) gives back 0.5.
    const double outputAmplitude = 2.0 * std::hypot(inPhase, quadrature) / kMeasured;
    const double inputAmplitude = std::sqrt(2.0 * inputPower / kMeasured);
    EXPECT_NEAR(20.0 * std::log10(outputAmplitude / inputAmplitude), 0.0, 1e-5);

    // The centre of mass of the impulse response is the group delay at 0 Hz.
    Chain impulseChain(coefs.data());
    double sum = 0.0;
    double moment = 0.0;
    for (int n = 0; n < 8192; ++n) {
        const float y = impulseChain.process(n == 0 ? 1.0f : 0.0f);
        sum += y;
        moment += n * double(y);
    }
    // The first moment divided by the sum of the impulse response must land at 7.11 samples,
    // within 0.005.
    EXPECT_NEAR(moment / sum, 7.11, 0.005);
}

// Amplitude of the component of `signal` at `bin` cycles per signal.size() samples.
double amplitudeAt(const std::vector<float>& signal, int bin)
{
    // One DFT bin: a unit sine on an exact bin sums to magnitude n/2, and 2·|sum|/n returns 1.
    std::complex<double> sum = 0.0;
    const double n = static_cast<double>(signal.size());
    for (std::size_t i = 0; i < signal.size(); ++i) {
        sum += double(signal[i]) * std::polar(1.0, -2.0 * kPi * bin * double(i) / n);
    }
    return 2.0 * std::abs(sum) / n;
}

// The float objects themselves, not only their coefficients, keep what lies beyond a quarter of
// the higher rate out: the images an up-sampler makes and the aliases a down-sampler would
// fold back. Tones sit on exact bins of the measured stretch, so the wanted tone cannot leak.
TEST(HalfBandResampling, StopBandTonesStayBelowTheDesignFloor)
{
    const auto coefs = designSixteen(0.01);
    constexpr int kSettle = 20000;
    constexpr int kMeasured = 1 << 15;
    const auto tone = [](int bin, double n) {
        return static_cast<float>(std::sin(2.0 * kPi * bin * n / kMeasured));
    };
    // Stop-band frequencies as fractions of the higher rate.
    for (const double stop : {0.26, 0.27, 0.29, 0.31, 0.34, 0.37, 0.41, 0.45, 0.49}) {
        SCOPED_TRACE(stop);
        // For stop 0.26, stopBin is lround(8519.68) = 8520, and wantedBin is 16384 - 8520 = 7864,
        // about 0.24 of the higher rate.
        const int stopBin = static_cast<int>(std::lround(stop * kMeasured));

        Upsampler2x up;
        up.set_coefs(coefs.data());
        const int wantedBin = kMeasured / 2 - stopBin; // the image's mirror below a quarter
        std::vector<float> upOut;
        for (int n = 0; n < kSettle + kMeasured / 2; ++n) {
            float out[2];
            // The input runs at half the rate, so input n sits at high-rate time 2n. kMeasured / 2
            // inputs give kMeasured outputs.
            up.process_sample(out[0], out[1], tone(wantedBin, 2.0 * n));
            if (n >= kSettle) {
                upOut.insert(upOut.end(), out, out + 2);
            }
        }
        const double wanted = amplitudeAt(upOut, wantedBin);
        // The wanted tone must come out at unit amplitude, which also serves as the reference for
        // the image level.
        EXPECT_NEAR(wanted, 1.0, 1e-5);
        EXPECT_LE(20.0 * std::log10(amplitudeAt(upOut, stopBin) / wanted), -135.0);

        Downsampler2x down;
        down.set_coefs(coefs.data());
        std::vector<float> downOut;
        for (int n = 0; n < kSettle + kMeasured; ++n) {
            // Each call takes the high-rate pair at times 2n and 2n + 1. The input has amplitude
            // 1, so the alias level is measured in absolute dB. For stopBin 8520 the fold lands on
            // 17040, which reads as bin 15728.
            const float in[2] = {tone(stopBin, 2.0 * n), tone(stopBin, 2.0 * n + 1.0)};
            const float y = down.process_sample(in);
            if (n >= kSettle) {
                downOut.push_back(y);
            }
        }
        // At the lower rate the tone folds onto 2 * stopBin, seen as kMeasured - 2 * stopBin.
        EXPECT_LE(20.0 * std::log10(amplitudeAt(downOut, kMeasured - 2 * stopBin)), -135.0);
    }
}

bool sameBits(float a, float b)
{
    // Compares bit patterns, so a NaN matches an identical NaN and -0 differs from +0, unlike ==.
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// Random samples spread over forty octaves, far beyond what the shaping gives back.
class StereoMatchesScalar : public testing::Test {
protected:
    std::mt19937 rng{12345};
    std::uniform_real_distribution<float> unit{-1.0f, 1.0f};
    // ldexp scales each uniform value by 2^-30 to 2^10.
    std::uniform_int_distribution<int> octave{-30, 10};
    // Left and right get different coefficients, so that a crossed lane shows.
    std::array<double, kCoefCount> leftCoefs = designSixteen(0.01);
    std::array<double, kCoefCount> rightCoefs = designSixteen(0.1);
    static constexpr int kSamples = 200000;

    float sample() { return std::ldexp(unit(rng), octave(rng)); }

    // Two pairs of objects, one for the stereo call and one for the per-channel calls.
    template <class Resampler>
    void Prepare(Resampler (&stereo)[2], Resampler (&scalar)[2]) const
    {
        stereo[0].set_coefs(leftCoefs.data());
        scalar[0].set_coefs(leftCoefs.data());
        stereo[1].set_coefs(rightCoefs.data());
        scalar[1].set_coefs(rightCoefs.data());
    }
};

TEST_F(StereoMatchesScalar, Upsampling)
{
    Upsampler2x stereo[2];
    Upsampler2x scalar[2];
    Prepare(stereo, scalar);
    // Random block lengths check the stereo call at many sizes, with both pairs keeping their
    // state across blocks.
    std::uniform_int_distribution<int> blockLength{1, 300};
    for (int n = 0; n < kSamples;) {
        const int count = blockLength(rng);
        std::vector<float> in[2], out[2], expected[2];
        for (int ch = 0; ch < 2; ++ch) {
            for (int i = 0; i < count; ++i)
                in[ch].push_back(sample());
            out[ch].resize(2 * static_cast<size_t>(count));
            expected[ch].resize(out[ch].size());
        }
        UpsampleStereo(stereo[0], stereo[1], in[0].data(), in[1].data(), out[0].data(), out[1].data(),
                       count);
        for (int ch = 0; ch < 2; ++ch) {
            // The scalar pair runs the same samples one at a time after each stereo call, so any
            // divergence is caught in the block where it first appears.
            for (size_t i = 0; i < in[ch].size(); ++i)
                scalar[ch].process_sample(expected[ch][2 * i], expected[ch][2 * i + 1], in[ch][i]);
            for (size_t k = 0; k < out[ch].size(); ++k) {
                ASSERT_TRUE(sameBits(out[ch][k], expected[ch][k]))
                    << "sample " << n << " channel " << ch << " output " << k << ": "
                    << out[ch][k] << " vs " << expected[ch][k];
            }
        }
        // n counts input samples per channel, and the last block may run past kSamples.
        n += count;
    }
}

TEST_F(StereoMatchesScalar, Downsampling)
{
    Downsampler2x stereo[2];
    Downsampler2x scalar[2];
    Prepare(stereo, scalar);
    std::uniform_int_distribution<int> blockLength{1, 300};
    for (int n = 0; n < kSamples;) {
        const int count = blockLength(rng);
        std::vector<float> in[2], out[2];
        for (int ch = 0; ch < 2; ++ch) {
            // The down-sampler consumes two inputs for each output.
            for (int i = 0; i < 2 * count; ++i)
                in[ch].push_back(sample());
            out[ch].resize(static_cast<size_t>(count));
        }
        DownsampleStereo(stereo[0], stereo[1], in[0].data(), in[1].data(), out[0].data(),
                         out[1].data(), count);
        for (int ch = 0; ch < 2; ++ch) {
            for (size_t i = 0; i < out[ch].size(); ++i) {
                // The scalar call reads the two consecutive inputs at 2i and 2i + 1.
                const float expected = scalar[ch].process_sample(in[ch].data() + 2 * i);
                ASSERT_TRUE(sameBits(out[ch][i], expected))
                    << "sample " << n << " channel " << ch << ": " << out[ch][i] << " vs " << expected;
            }
        }
        n += count;
    }
}

// One input sample in, the stage's outputs for it summed.
float feed(Upsampler2x& r, float x)
{
    // Both outputs are summed, giving one value per input.
    float out[2];
    r.process_sample(out[0], out[1], x);
    return out[0] + out[1];
}

float feed(Downsampler2x& r, float x)
{
    // The pair carries x and -0.5x, so an impulse reaches both inputs of the pair with different
    // weights.
    const float in[2] = {x, -0.5f * x};
    return r.process_sample(in);
}

template <class Resampler>
std::vector<float> impulseResponse(Resampler& r)
{
    // Sixty-four outputs for a unit impulse, starting from whatever state r already holds.
    std::vector<float> out;
    for (int n = 0; n < 64; ++n) {
        out.push_back(feed(r, n == 0 ? 1.0f : 0.0f));
    }
    return out;
}

template <class Resampler>
class ResamplerMemory : public testing::Test {
protected:
    std::array<double, kCoefCount> coefs = designSixteen(0.01);
    Resampler loaded() const
    {
        // Returns a fresh object with the fixture's coefficients loaded.
        Resampler r;
        r.set_coefs(coefs.data());
        return r;
    }
};

using Resamplers = testing::Types<Upsampler2x, Downsampler2x>;
TYPED_TEST_SUITE(ResamplerMemory, Resamplers);

TYPED_TEST(ResamplerMemory, NonFiniteInputPoisonsTheMemoryUntilCleared)
{
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(bad);
        TypeParam r = this->loaded();
        feed(r, 0.25f);
        EXPECT_TRUE(r.has_finite_state());
        // After a NaN or infinity, has_finite_state must stay false even after 100 finite inputs.
        // clear_buffers must make the response match a fresh object exactly, since EXPECT_EQ
        // compares the float vectors with ==.
        feed(r, bad);
        EXPECT_FALSE(r.has_finite_state());
        for (int n = 0; n < 100; ++n) {
            feed(r, 0.25f);
        }
        EXPECT_FALSE(r.has_finite_state());

        r.clear_buffers();
        EXPECT_TRUE(r.has_finite_state());
        TypeParam fresh = this->loaded();
        EXPECT_EQ(impulseResponse(r), impulseResponse(fresh));
    }
}

TYPED_TEST(ResamplerMemory, ReloadingCoefficientsKeepsTheMemory)
{
    TypeParam reloaded = this->loaded();
    TypeParam untouched = this->loaded();
    for (int n = 0; n < 10; ++n) {
        feed(reloaded, 0.1f * float(n));
        feed(untouched, 0.1f * float(n));
    }
    // The same coefficients are reloaded mid-stream, and the impulse response must equal that of
    // an object never reloaded, so set_coefs must not reset the stored state.
    reloaded.set_coefs(this->coefs.data());
    EXPECT_EQ(impulseResponse(reloaded), impulseResponse(untouched));
}

} // namespace
