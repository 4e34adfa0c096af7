// The vectorised pieces of the signal path against the one-sample-at-a-time formulas they
// replace, bit for bit.
#include "CurveLookup.hpp"
#include "DcFilter.hpp"
#include "WetDryMix.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

// Signed zeros, infinities and NaN matter to these tests, so every comparison goes through
// SameBits rather than ==.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Compares object representations, so -0 and +0 count as different and a NaN matches a NaN with
// the same bits, which == would never report.
template <class T>
bool SameBits(T a, T b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Scalar reference: NaN and anything below -1, -inf included, fail the test and return entry 0
// untouched; larger values are capped at 1 and mapped onto positions 0 to 2047, so s = 0 gives p =
// 1023.5, i = 1023, j = 1024, f = 0.5.
float LookUpOne(const CurveTable& table, float s)
{
    if (!(s >= -1.0f))
        return table[0];
    const float p = ((std::min(s, 1.0f) + 1.0f) * 0.5f) * 2047.0f;
    // p is never negative here, so the conversion truncates to the lower neighbour.
    const auto i = static_cast<std::size_t>(p);
    // At s = 1, p = 2047 and i = 2047, so j is held at 2047 and f is 0, giving entry 2047 without
    // reading past it.
    const std::size_t j = std::min<std::size_t>(i + 1, 2047);
    const float f = p - static_cast<float>(i);
    return table[i] + (table[j] - table[i]) * f;
}

// The edges of the index computation, the values outside, and a spread of ordinary ones.
std::vector<float> LookupSamples()
{
    // nextafter(-1, -2) is just below -1 and must take the early return, while nextafter(-1, 0) is
    // just above it and must interpolate from entry 0.
    std::vector<float> s = {kNaN, kInf, -kInf, -1.0f, std::nextafter(-1.0f, -2.0f),
                            std::nextafter(-1.0f, 0.0f), -0.0f, 0.0f, 1.0f,
                            std::nextafter(1.0f, 0.0f), std::nextafter(1.0f, 2.0f), 1e30f, -1e30f,
                            1e-40f, CurveTableInput(1023), CurveTableInput(2046), 0.5f, -0.25f};
    // A fixed seed keeps the sample set the same on every run.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> spread(-1.2f, 1.2f);
    // Pads the 18 listed values to 400, a multiple of four, because the crossfade test copies
    // samples four at a time.
    while (s.size() % 4 != 0 || s.size() < 400)
        s.push_back(spread(rng));
    return s;
}

// A smooth table with a signed zero at entry 0, and a broken one with inf and NaN entries:
// interpolating at entry 0 gives -0 + 0 = +0 in the first and inf·0 = NaN in the second, so
// only reading entry 0 itself gives the bits of a sample below -1.
std::vector<CurveTable> LookupTables()
{
    CurveTable smooth{};
    for (std::size_t i = 0; i < kCurveTableSize; ++i)
        smooth[i] = std::sin(3.0f * CurveTableInput(i)) * 0.9f;
    smooth[0] = -0.0f;
    smooth[1] = 0.25f;
    CurveTable broken = smooth;
    // With +0 at entry 0 and inf at entry 1, interpolating anywhere between them yields inf, or
    // NaN where f is 0.
    broken[0] = 0.0f;
    broken[1] = kInf;
    // Any sample whose i is 999 or 1000 touches this NaN and must come out NaN.
    broken[1000] = kNaN;
    broken[kCurveTableSize - 1] = kInf;
    return {smooth, broken};
}

TEST(SignalKernels, TableLookupMatchesTheScalarFormula)
{
    const std::vector<float> samples = LookupSamples();
    const std::vector<CurveTable> tables = LookupTables();
    for (const CurveTable& table : tables) {
        // Aligned to 16 bytes, the size of four floats, and larger than the 400 samples, which the
        // next assertion checks.
        alignas(16) float buffer[420];
        ASSERT_LE(samples.size(), std::size(buffer));
        std::copy(samples.begin(), samples.end(), buffer);
        // ShapeSamples rewrites the buffer in place, so each output is checked against the scalar
        // result for the sample originally at that index.
        ShapeSamples(table, buffer, static_cast<int>(samples.size()));
        for (std::size_t k = 0; k < samples.size(); ++k)
            ASSERT_TRUE(SameBits(buffer[k], LookUpOne(table, samples[k])))
                << "sample " << samples[k] << " gave " << buffer[k];
    }
}

TEST(SignalKernels, CrossfadeMatchesTheScalarFormula)
{
    const std::vector<float> samples = LookupSamples();
    const std::vector<CurveTable> tables = LookupTables();
    // Weights run from 0 through 1/255 and 128/255 up to 1; at 0 and 1 one table's term is
    // multiplied by zero, which still gives NaN when that table yields inf or NaN.
    for (int counter : {0, 1, 128, 254, 255}) {
        const float w = static_cast<float>(counter) / 255.0f;
        for (std::size_t k = 0; k < samples.size(); k += 4) {
            alignas(16) float four[4];
            std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(k), 4, four);
            // CrossfadeFour handles exactly four samples in place, blending tables[0] with weight
            // w and tables[1] with 1 - w.
            CrossfadeFour(tables[0], tables[1], w, four);
            for (std::size_t lane = 0; lane < 4; ++lane) {
                const float s = samples[k + lane];
                const float expected =
                    LookUpOne(tables[0], s) * w + LookUpOne(tables[1], s) * (1.0f - w);
                ASSERT_TRUE(SameBits(four[lane], expected))
                    << "sample " << s << ", weight " << counter;
            }
        }
    }
}

// Left and right differ throughout, so a swapped or shared lane shows.
TEST(SignalKernels, DcFilterMatchesTheScalarFormulaPerChannel)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> spread(-1.5f, 1.5f);
    // Each channel starts from its own nonzero history, so the very first output already depends
    // on the stored values.
    double prevIn[2] = {0.25, -0.5};
    double prevOut[2] = {0.125, 0.75};
    double refIn[2] = {prevIn[0], prevIn[1]};
    double refOut[2] = {prevOut[0], prevOut[1]};
    // The pole is computed in double, as the filter state is, and stays below 1.
    const double pole = std::exp(-94.24777960769379 / 44100.0);
    struct Call {
        int frames;
        bool on;
    };
    // The history carries across calls of 64, 1, 13 and 37 frames, with the filter switched off
    // for the third.
    for (const Call call : {Call{64, true}, Call{1, true}, Call{13, false}, Call{37, true}}) {
        std::vector<float> channels[2];
        for (auto& c : channels) {
            c.resize(static_cast<std::size_t>(call.frames));
            for (float& v : c)
                v = spread(rng);
        }
        std::vector<float> expected[2] = {channels[0], channels[1]};
        for (int ch = 0; ch < 2; ++ch) {
            for (float& v : expected[ch]) {
                // On: y = (x - previous input) + pole * previous output, evaluated in double and
                // rounded to float. Off: the sample passes unchanged.
                const float y =
                    call.on ? static_cast<float>((v - refIn[ch]) + pole * refOut[ch]) : v;
                // While off, the stored input keeps the last filtered sample but the stored output
                // follows the passthrough, so the next call resumes from that mixed history.
                if (call.on)
                    refIn[ch] = v;
                refOut[ch] = y;
                v = y;
            }
        }
        FilterDcStereo(prevIn, prevOut, pole, channels[0].data(), channels[1].data(), call.frames,
                       call.on);
        for (int ch = 0; ch < 2; ++ch) {
            for (std::size_t n = 0; n < channels[ch].size(); ++n)
                ASSERT_TRUE(SameBits(channels[ch][n], expected[ch][n]))
                    << "channel " << ch << ", frame " << n;
            // The history is compared bit for bit as well, so a later call cannot drift from the
            // reference.
            EXPECT_TRUE(SameBits(prevIn[ch], refIn[ch])) << ch;
            EXPECT_TRUE(SameBits(prevOut[ch], refOut[ch])) << ch;
        }
    }
}

// Lengths that leave one to three frames after the groups of four, and a clipper that lets a
// NaN through as std::min and std::max do.
TEST(SignalKernels, OutputMixMatchesTheScalarFormula)
{
    // Frame 3 has dry 2 and wet NaN, so even with share 0 the sum 2 + 0 * NaN is NaN; the wet term
    // can never be skipped.
    const std::vector<float> dry = {0.5f, -0.75f, kNaN, 2.0f, -3.0f, 0.0f,
                                    -0.0f, 1e-40f, 0.9f, kInf, -kInf};
    const std::vector<float> wet = {-0.5f, 0.25f, 0.1f, kNaN, 1.5f, -0.0f,
                                    -0.0f, 0.3f, 1.1f, 0.0f, 0.2f};
    // Lengths 1, 4, 7, 10 and 11 leave 1, 0, 3, 2 and 3 frames after the groups of four.
    for (int frames : {1, 4, 7, 10, 11}) {
        for (bool clip : {false, true}) {
            for (float share : {0.0f, 0.37f, 1.0f}) {
                // One slot past the last frame holds 42, and it must still hold 42 after the mix.
                std::vector<float> out(dry.size() + 1, 42.0f);
                MixToOutput(dry.data(), wet.data(), out.data(), frames, share, 1.7f, clip);
                for (std::size_t n = 0; n < static_cast<std::size_t>(frames); ++n) {
                    // Reference: dry weighted by 1 - share plus wet weighted by share, times a
                    // gain of 1.7, then clipped with min followed by max, which returns a NaN
                    // unchanged.
                    float y = (dry[n] * (1.0f - share) + share * wet[n]) * 1.7f;
                    if (clip)
                        y = std::max(std::min(y, 1.0f), -1.0f);
                    ASSERT_TRUE(SameBits(out[n], y))
                        << "frame " << n << " of " << frames << ", clip " << clip;
                }
                EXPECT_EQ(out[static_cast<std::size_t>(frames)], 42.0f)
                    << "wrote past frame " << frames;
            }
        }
    }
}

} // namespace
