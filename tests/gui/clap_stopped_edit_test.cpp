// Faders dragged in the real editor window while the host runs no audio blocks, as a host with
// its transport stopped (or the plug-in deactivated) does: the host is asked to flush, the
// flush brings it the whole gesture, and the plug-in's value and its saved state hold the new
// value before any block runs.
#include "ClapHost.hpp"
#include "EditorSession.hpp"
#include "KitStream.hpp"
#include "WindowTestEnvironment.hpp"
#include "X11Screen.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kPluginId = "quillmoth.skorvellite";
constexpr uint32_t kHeaderColour = 0x212222;
constexpr clap_id kIn = 0;
constexpr clap_id kOut = 1;
constexpr int kInFaderX = 32;
constexpr int kOutFaderX = 466;

const auto* const environment =
    ::testing::AddGlobalTestEnvironment(new WindowTestEnvironment("skorvel-stopped-edit-test"));

// Both tracks run from y 140 (6 dB) down 324 pixels (the fader's lowest value).
double FaderValueAt(double lowestDb, int y)
{
    return lowestDb + (6.0 - lowestDb) * (1.0 - (y - 140.0) / 324.0);
}

TEST(ClapStoppedEdit, FaderDragReachesPluginAndHostThroughAFlush)
{
    ClapModule module{SKORVEL_CLAP_PATH};
    ClapInstance instance{module, kPluginId};
    X11Screen screen;
    ASSERT_TRUE(instance.Activate(48000.0));
    EditorSession editor(instance, screen);
    ASSERT_TRUE(editor.TickUntil([&] {
        return screen.Viewable(editor.EditorWindow()) && screen.Capture(editor.EditorWindow()).At(5, 5) == kHeaderColour;
    }));
    instance.ProcessSignal(StereoSignal(4800), [] { return 480u; });

    // One fader each: two releases on the same fader within the double-click time would reset it.
    struct Case {
        const char* host;
        void (ClapInstance::*stop)();
        clap_id param;
        const char* symbol;
        int faderX;
        double lowestDb;
        int fromY;
        int toY;
    };
    const Case cases[] = {
        {"processing stopped", &ClapInstance::StopProcessing, kOut, "_out", kOutFaderX, -30.0, 300, 200},
        {"deactivated", &ClapInstance::Deactivate, kIn, "_in", kInFaderX, -20.0, 300, 380},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        (instance.*c.stop)();
        instance.TakeOutputEvents();
        const int requestsBefore = instance.FlushRequests();

        editor.Drag({c.faderX, c.fromY}, {c.faderX, c.toY});
        EXPECT_GT(instance.FlushRequests(), requestsBefore) << "the host was not asked to flush";

        instance.Flush(HostEvents());
        const std::vector<OutputEvent> events = instance.TakeOutputEvents();
        ASSERT_GE(events.size(), 3u);
        EXPECT_EQ(events.front().type, CLAP_EVENT_PARAM_GESTURE_BEGIN);
        EXPECT_EQ(events.back().type, CLAP_EVENT_PARAM_GESTURE_END);
        EXPECT_EQ(std::ranges::count(events, CLAP_EVENT_PARAM_VALUE, &OutputEvent::type), events.size() - 2);
        for (const OutputEvent& event : events)
            EXPECT_EQ(event.id, c.param);
        const double expected = FaderValueAt(c.lowestDb, c.toY);
        EXPECT_NEAR(events[events.size() - 2].value, expected, 1e-4);

        EXPECT_NEAR(instance.ParamValue(c.param), expected, 1e-4);
        KitTexts texts = SplitKitStream(SavedState(instance));
        EXPECT_NEAR(std::stod(ParamText(texts, c.symbol)), expected, 1e-4);
    }
}

}  // namespace
