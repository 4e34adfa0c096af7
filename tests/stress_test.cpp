// The audio thread runs blocks while the main thread hands curves over, restores and saves
// states as fast as it can. Run under the thread and address sanitizers in CI.
#include "Json.hpp"
#include "ProcessorHarness.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Every point of set v carries id v, so a saved text shows whether its version and its
// points belong together.
CurvePoints PointsFor(std::uint64_t version)
{
    CurvePoints points(1 + version % 5);
    for (size_t i = 0; i < points.size(); ++i) {
        points[i].id = version;
        points[i].pos = {-1.0f + 0.4f * static_cast<float>(i), static_cast<float>(version % 7) / 7.0f};
    }
    return points;
}

TEST(Stress, CurveTrafficWhileAudioRuns)
{
    ProcessorHarness p;
    p.Exporter().activate();
    std::atomic<bool> stop{false};
    std::atomic<long> blocks{0};

    std::thread audio([&] {
        std::vector<float> in(64, 0.25f), left(64), right(64);
        const float* ins[2] = {in.data(), in.data()};
        float* outs[2] = {left.data(), right.data()};
        while (!stop.load()) {
            p->run(ins, outs, static_cast<uint32_t>(1 + blocks.load() % 64));
            blocks.fetch_add(1);
        }
    });

    constexpr std::uint64_t kRounds = 3000;
    for (std::uint64_t round = 1; round <= kRounds; ++round) {
        auto snapshot = std::make_shared<UIData>();
        snapshot->version = 2 * round;
        snapshot->points = PointsFor(2 * round);
        p->PublishUiData(std::move(snapshot));

        const std::uint64_t restored = 2 * round + 1;
        p->setState("points", json::Write(PointsState{restored, PointsFor(restored)}).c_str());

        const DISTRHO::String text = p->getState("points");
        PointsState saved;
        ASSERT_FALSE(json::Read(saved, text.buffer())) << text.buffer();
        if (saved.version == 0)
            continue; // nothing taken yet: the default curve
        ASSERT_EQ(saved.points.size(), PointsFor(saved.version).size()) << text.buffer();
        for (const CurvePoint& point : saved.points)
            ASSERT_EQ(point.id, saved.version) << text.buffer();
    }
    stop = true;
    audio.join();
    EXPECT_GT(blocks.load(), 0);
}

} // namespace
