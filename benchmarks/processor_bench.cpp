// The audio callback and the table rebuild. Per stereo frame: 1e9 / items_per_second ns.
#include "ProcessorHarness.hpp"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Stereo frames per run call; SetItemsProcessed counts these, so items_per_second is frames per
// second.
constexpr uint32_t kBlock = 256;

struct Bench {
    ProcessorHarness p;
    std::vector<float> left, right, outLeft, outRight;

    explicit Bench(float amplitude) : left(kBlock), right(kBlock), outLeft(kBlock), outRight(kBlock)
    {
        p.Exporter().activate();
        Fill(amplitude);
        // One block at the chosen amplitude runs before timing starts.
        Block();
        // Measured blocks in BM_RunSteady start with the counter at 256; BM_RunCrossfade sets it
        // to 0 before each block instead, so the two runs differ only in this value.
        p.Internals().crossfadeCounter = 256;
    }

    void Fill(float amplitude)
    {
        for (uint32_t n = 0; n < kBlock; ++n) {
            // Different frequencies per side, 0.031 and 0.017 radians per sample.
            left[n] = amplitude * std::sin(0.031f * static_cast<float>(n));
            right[n] = amplitude * std::sin(0.017f * static_cast<float>(n));
        }
    }

    void Block()
    {
        const float* in[2] = {left.data(), right.data()};
        float* out[2] = {outLeft.data(), outRight.data()};
        p->run(in, out, kBlock);
        // Keeps the output writes, so the run call is not optimised away.
        benchmark::DoNotOptimize(outLeft.data());
    }
};


void BM_RunSteady(benchmark::State& state)
{
    Bench b(0.8f);
    for (auto _ : state)
        b.Block();
    state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_RunSteady);

void BM_RunCrossfade(benchmark::State& state)
{
    Bench b(0.8f);
    for (auto _ : state) {
        b.p.Internals().crossfadeCounter = 0;
        b.Block();
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_RunCrossfade);

void BM_RunSilenceAfterLoudInput(benchmark::State& state)
{
    Bench b(1.0f);
    // The warm-up block in the constructor ran at amplitude 1.0; zeroing the input afterwards
    // makes every timed block silence that follows loud input.
    b.Fill(0.0f);
    for (auto _ : state)
        b.Block();
    state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_RunSilenceAfterLoudInput);

void BM_RebuildCurveTable16(benchmark::State& state)
{
    CurvePoints points(16);
    for (size_t i = 0; i < points.size(); ++i) {
        // Spreads the 16 points evenly over [-1, 1]: i = 0 gives -1 and i = 15 gives 1.
        const float x = -1.0f + 2.0f * static_cast<float>(i) / 15.0f;
        points[i].pos = {x, std::sin(3.0f * x)};
        points[i].tension = 0.9f * std::cos(5.0f * x);
    }
    CurveTable table{};
    for (auto _ : state) {
        RebuildCurveTable(table, points);
        benchmark::DoNotOptimize(table.data());
    }
}
BENCHMARK(BM_RebuildCurveTable16);

} // namespace
