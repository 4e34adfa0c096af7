// The four-times round trip of both channels (up, up, down, down), as the processor runs it
// per frame; "per_frame" is the time for one stereo frame.
#include "HalfBand.hpp"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace halfband;

// Frames per timed iteration; the per_frame counter divides each iteration's time by this count.
constexpr int kFrames = 64;

// Each channel has its own upsampler and downsampler for each of the two stages, so no filter
// state is shared between channels or directions.
struct Resamplers {
    Upsampler2x up[2][2]; // [channel][stage]
    Downsampler2x down[2][2];
    float input[2][kFrames];
    float output[2][kFrames];

    Resamplers()
    {
        double coefs[kCoefCount];
        // All eight filters get the same coefficient set, designed once here with kCoefCount
        // coefficients and the parameter 0.01.
        compute_coefs_spec_order_tbw(coefs, kCoefCount, 0.01);
        for (int ch = 0; ch < 2; ++ch) {
            for (int stage = 0; stage < 2; ++stage) {
                up[ch][stage].set_coefs(coefs);
                down[ch][stage].set_coefs(coefs);
            }
            for (int n = 0; n < kFrames; ++n) {
                // A sine of amplitude 0.8 stepping 0.05 radians per frame on the left and 0.1 on
                // the right, so the two channels carry different signals.
                input[ch][n] = static_cast<float>(0.8 * std::sin(0.05 * (ch + 1) * n));
            }
        }
    }
};

void reportPerFrame(benchmark::State& state, Resamplers& r)
{
    benchmark::DoNotOptimize(r.output);
    // kIsIterationInvariantRate turns 64 frames times the iteration count into frames per second,
    // and kInvert turns that into seconds per frame: 6.4 us per iteration gives 100 ns per frame.
    state.counters["per_frame"] = benchmark::Counter(
        kFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_StereoRoundTrip(benchmark::State& state)
{
    Resamplers r;
    for (auto _ : state) {
        for (int n = 0; n < kFrames; ++n) {
            float a[2][2];
            float s[2][4];
            float d[2][2];
            // Stage 0 turns each channel's sample into two (a); stage 1 turns each of those into
            // two more, filling s with four samples per channel in time order.
            UpsampleStereo(r.up[0][0], r.up[1][0], r.input[0][n], r.input[1][n], a[0], a[1]);
            UpsampleStereo(r.up[0][1], r.up[1][1], a[0][0], a[1][0], s[0], s[1]);
            UpsampleStereo(r.up[0][1], r.up[1][1], a[0][1], a[1][1], s[0] + 2, s[1] + 2);
            // Down stage 0 folds each pair of s back into one sample, and stage 1 folds d's pair
            // into the output frame, mirroring the up path.
            DownsampleStereo(r.down[0][0], r.down[1][0], s[0], s[1], d[0][0], d[1][0]);
            DownsampleStereo(r.down[0][0], r.down[1][0], s[0] + 2, s[1] + 2, d[0][1], d[1][1]);
            DownsampleStereo(r.down[0][1], r.down[1][1], d[0], d[1], r.output[0][n],
                             r.output[1][n]);
        }
        // Forces the output writes to memory on every iteration, so the loop cannot be skipped.
        benchmark::ClobberMemory();
    }
    reportPerFrame(state, r);
}
BENCHMARK(BM_StereoRoundTrip);

// The same work through the per-channel calls, for comparison.
void BM_ScalarRoundTrip(benchmark::State& state)
{
    Resamplers r;
    for (auto _ : state) {
        for (int n = 0; n < kFrames; ++n) {
            for (int ch = 0; ch < 2; ++ch) {
                float a[2];
                float s[4];
                float d[2];
                // The same chain run one channel at a time; each channel's filters are separate
                // objects, so the channel order does not change the result.
                r.up[ch][0].process_sample(a[0], a[1], r.input[ch][n]);
                r.up[ch][1].process_sample(s[0], s[1], a[0]);
                r.up[ch][1].process_sample(s[2], s[3], a[1]);
                d[0] = r.down[ch][0].process_sample(s);
                d[1] = r.down[ch][0].process_sample(s + 2);
                r.output[ch][n] = r.down[ch][1].process_sample(d);
            }
        }
        benchmark::ClobberMemory();
    }
    reportPerFrame(state, r);
}
BENCHMARK(BM_ScalarRoundTrip);

} // namespace
