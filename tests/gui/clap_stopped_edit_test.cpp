// Faders dragged in the real editor window while the host runs no audio blocks, as a host with
// its transport stopped (or the plug-in deactivated) does. A host that flushes when asked gets
// the whole gesture from the flush; one that answers the request only when playback starts still
// finds the new value in the plug-in, in a save and in a reopened editor, has its project marked
// changed, and gets the gesture once when it flushes or processes again. Qtractor is such a host,
// and one that never calls stop_processing: once it has played, a stopped transport just sends no
// more blocks. An editor closed in the middle of a drag ends the gesture it opened.
#include "ClapHost.hpp"
#include "EditorColours.hpp"
#include "EditorSession.hpp"
#include "FaderTracks.hpp"
#include "KitStream.hpp"
#include "OpenClapEditor.hpp"
#include "WindowTestEnvironment.hpp"
#include "X11Screen.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr clap_id kIn = 0;
constexpr clap_id kOut = 1;

const auto* const environment =
    ::testing::AddGlobalTestEnvironment(new WindowTestEnvironment("skorvel-stopped-edit-test"));

bool Drawn(X11Screen& screen, const EditorSession& editor)
{
    return screen.Viewable(editor.EditorWindow()) && screen.Capture(editor.EditorWindow()).At(5, 5) == kHeaderColour;
}

using OpenEditor = OpenClapEditor;

// The editor's gesture for one parameter, as the host heard it: begin, values, end.
void ExpectOneGesture(const std::vector<OutputEvent>& events, clap_id param, double lastValue)
{
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front().type, CLAP_EVENT_PARAM_GESTURE_BEGIN);
    EXPECT_EQ(events.back().type, CLAP_EVENT_PARAM_GESTURE_END);
    EXPECT_EQ(std::ranges::count(events, CLAP_EVENT_PARAM_VALUE, &OutputEvent::type), events.size() - 2);
    for (const OutputEvent& event : events)
        EXPECT_EQ(event.id, param);
    EXPECT_NEAR(events[events.size() - 2].value, lastValue, 1e-4);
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

// A host whose transport is stopped and that answers a flush request only when playback starts
// again: until then it calls neither params.flush nor process.
TEST(ClapStoppedEdit, FaderDragHoldsWhileTheHostNeitherFlushesNorProcesses)
{
    X11Screen screen;
    struct Case {
        const char* host;
        void (ClapInstance::*stop)();  // null: no stop_processing, only no block comes any more
        bool thenFlush;                // else a block
    };
    const Case cases[] = {
        {"processing stopped, later a block", &ClapInstance::StopProcessing, false},
        {"deactivated, later a flush", &ClapInstance::Deactivate, true},
        {"as Qtractor: blocks end without stop_processing, later a flush", nullptr, true},
    };
    // The knob's centre shows the value; 0 dB, where it starts, is at y 194.
    constexpr int kToY = 380;
    const double expected = FaderValueAt(-30.0, kToY);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        OpenEditor open(screen);
        ClapInstance& instance = open.instance;
        if (c.stop != nullptr)
            (instance.*c.stop)();
        const int marksBefore = instance.DirtyMarks();

        open.editor->Drag({kOutFaderX, 300}, {kOutFaderX, kToY});
        EXPECT_TRUE(instance.TakeOutputEvents().empty());
        EXPECT_NEAR(instance.ParamValue(kOut), expected, 1e-4);
        KitTexts texts = SplitKitStream(SavedState(instance));
        EXPECT_NEAR(std::stod(ParamText(texts, "_out")), expected, 1e-4);
        // The events come only with a flush or block, which may be long after a save.
        EXPECT_GT(instance.DirtyMarks(), marksBefore) << "the host was not told its project changed";

        open.editor.reset();
        open.editor = std::make_unique<EditorSession>(instance, screen);
        EXPECT_TRUE(open.editor->TickUntil([&] {
            if (!Drawn(screen, *open.editor))
                return false;
            const WindowImage image = screen.Capture(open.editor->EditorWindow());
            return image.At(kOutFaderX, kToY) == kKnobColour && image.At(kOutFaderX, 194) != kKnobColour;
        })) << "the reopened editor does not show the new value";

        if (c.thenFlush)
            instance.Flush(HostEvents());
        else
            instance.ProcessSignal(StereoSignal(480), [] { return 480u; });
        ExpectOneGesture(instance.TakeOutputEvents(), kOut, expected);
        instance.Flush(HostEvents());
        EXPECT_TRUE(instance.TakeOutputEvents().empty()) << "the gesture came twice";
        EXPECT_NEAR(instance.ParamValue(kOut), expected, 1e-4);
    }
}

TEST(ClapStoppedEdit, EditorClosedDuringAFaderDragEndsItsGesture)
{
    X11Screen screen;
    OpenEditor open(screen);
    ClapInstance& instance = open.instance;
    instance.StopProcessing();

    open.editor->PressAndMove({kOutFaderX, 300}, {kOutFaderX, 250});
    const double held = FaderValueAt(-30.0, 250);
    ASSERT_TRUE(open.editor->TickUntil([&] { return std::abs(instance.ParamValue(kOut) - held) < 1e-4; }));
    open.editor.reset();
    screen.Button(1, false);

    instance.Flush(HostEvents());
    ExpectOneGesture(instance.TakeOutputEvents(), kOut, held);
}

}  // namespace
