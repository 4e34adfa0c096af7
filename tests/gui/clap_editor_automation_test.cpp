// The editor opened and closed again and again on the main thread while another thread runs
// blocks that automate every parameter it shows, and a fader dragged in each editor meanwhile:
// host values travel to the editor while the editor's own values travel to the plug-in. Built in
// the thread sanitizer's tree too (CI's thread stage), which reports any memory the two threads
// share without synchronisation.
#include "ClapHost.hpp"
#include "EditorColours.hpp"
#include "EditorSession.hpp"
#include "WindowTestEnvironment.hpp"
#include "X11Screen.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

const auto* const environment =
    ::testing::AddGlobalTestEnvironment(new WindowTestEnvironment("skorvel-editor-automation-test"));

constexpr uint32_t kFrames = 64;

// The parameters' host values at one block: ramps across each range and switches that flip.
std::vector<ParamChange> AutomationAt(int block)
{
    const double ramp = (block % 97) / 96.0;
    const double on = (block / 40) % 2;
    return {{0, 0, -20.0 + 26.0 * ramp}, {0, 1, -30.0 + 36.0 * ramp}, {0, 2, -20.0 + 40.0 * ramp},
            {0, 3, ramp},                {0, 4, on},                   {0, 5, on},
            {0, 6, 1.0 - on}};
}

TEST(ClapEditorUnderAutomation, OpensAndClosesWhileBlocksAutomateItsParameters)
{
    X11Screen screen;
    ClapModule module{SKORVEL_CLAP_PATH};
    ClapInstance instance{module, kPluginId};
    ASSERT_TRUE(instance.Activate(48000.0, kFrames));

    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    std::thread audio([&] {
        StereoSignal input(kFrames), output(kFrames);
        std::fill(input.left.begin(), input.left.end(), 0.25f);
        std::fill(input.right.begin(), input.right.end(), -0.25f);
        const float* in[2] = {input.left.data(), input.right.data()};
        float* const out[2] = {output.left.data(), output.right.data()};
        while (!stop.load()) {
            instance.Process(in, out, kFrames, AutomationAt(blocks.load()));
            blocks.fetch_add(1);
            // About a block's time at 48 kHz.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });

    constexpr int kRounds = 5;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        EditorSession editor(instance, screen);
        EXPECT_TRUE(editor.TickUntil([&] {
            return screen.Viewable(editor.EditorWindow())
                   && screen.Capture(editor.EditorWindow()).At(5, 5) == kHeaderColour;
        }));
        editor.Drag({466, 300}, {466, 250});  // "out"
        // Host values keep coming while the editor's ticks take them.
        const int seen = blocks.load();
        EXPECT_TRUE(editor.TickUntil([&] { return blocks.load() > seen + 20; }));
    }
    stop = true;
    audio.join();
}

}  // namespace
