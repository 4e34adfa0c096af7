// Targets: at most 2 us for the "points" text and 5 us for the theme text, each way.
#include "Json.hpp"
#include "PointsState.hpp"
#include "Theme.hpp"
#include "CurveModel.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void WritePoints(benchmark::State& state)
{
    // The written state has version 0 and the default curve.
    const PointsState points{0, DefaultCurve()};
    for (auto _ : state)
        benchmark::DoNotOptimize(json::Write(points));
}
BENCHMARK(WritePoints);

void ReadPoints(benchmark::State& state)
{
    const std::string text = DefaultPointsText();
    for (auto _ : state) {
        // A fresh PointsState on every iteration, so each read starts from empty points.
        PointsState points;
        // Both the read's result and the filled state are kept, so the parse cannot be dropped.
        benchmark::DoNotOptimize(json::Read(points, text));
        benchmark::DoNotOptimize(points);
    }
}
BENCHMARK(ReadPoints);

void WriteTheme(benchmark::State& state)
{
    const ThemeExport theme(Theme{});
    for (auto _ : state)
        benchmark::DoNotOptimize(json::Write(theme));
}
BENCHMARK(WriteTheme);

void ReadTheme(benchmark::State& state)
{
    const std::string text = DefaultThemeText();
    // Built once outside the loop: unlike ReadPoints, every read parses into the same object.
    ThemeExport theme(Theme{});
    for (auto _ : state) {
        benchmark::DoNotOptimize(json::Read(theme, text));
        benchmark::DoNotOptimize(theme);
    }
}
BENCHMARK(ReadTheme);

}  // namespace
