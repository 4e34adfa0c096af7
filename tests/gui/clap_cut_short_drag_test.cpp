// Drags in the real editor window that the window system cuts short: the host hides the editor
// and unmaps its window while the button is held, or the release goes to another client. The
// drag ends there as a release ends it (a fader's gesture closes with the value it had, a curve
// edit gets its new version and the host is told), and nothing moves when the pointer comes
// back with no button held.
#include "ClapHost.hpp"
#include "EditorColours.hpp"
#include "EditorSession.hpp"
#include "FaderTracks.hpp"
#include "Json.hpp"
#include "KitStream.hpp"
#include "PointsState.hpp"
#include "WindowTestEnvironment.hpp"
#include "X11Screen.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr clap_id kIn = 0;
constexpr clap_id kOut = 1;

const auto* const environment =
    ::testing::AddGlobalTestEnvironment(new WindowTestEnvironment("skorvel-cut-short-drag-test"));

double OutValueAt(int y)
{
    return FaderValueAt(-30.0, y);
}

bool Drawn(X11Screen& screen, const EditorSession& editor)
{
    return screen.Viewable(editor.EditorWindow()) && screen.Capture(editor.EditorWindow()).At(5, 5) == kHeaderColour;
}

// An instance that has run a few blocks, with its editor open and drawn.
struct OpenEditor {
    X11Screen& screen;
    ClapModule module{SKORVEL_CLAP_PATH};
    ClapInstance instance{module, kPluginId};
    std::unique_ptr<EditorSession> editor;

    explicit OpenEditor(X11Screen& screen_) : screen(screen_)
    {
        EXPECT_TRUE(instance.Activate(48000.0));
        editor = std::make_unique<EditorSession>(instance, screen);
        EXPECT_TRUE(editor->TickUntil([&] { return Drawn(screen, *editor); }));
        instance.ProcessSignal(StereoSignal(4800), [] { return 480u; });
        instance.TakeOutputEvents();
    }

    // The host closes the editor (Ardour only hides it) and unmaps its window.
    void Hide()
    {
        instance.Gui()->hide(&instance.Plugin());
        screen.SetMapped(editor->HostWindow(), false);
    }
    void Show()
    {
        screen.SetMapped(editor->HostWindow(), true);
        instance.Gui()->show(&instance.Plugin());
        EXPECT_TRUE(editor->TickUntil([&] { return Drawn(screen, *editor); }));
    }

    // Everything the host has heard from a flush, added to what it heard before.
    void FlushInto(std::vector<OutputEvent>& heard)
    {
        instance.Flush(HostEvents());
        for (const OutputEvent& event : instance.TakeOutputEvents())
            heard.push_back(event);
    }
};

// One parameter's events, in order.
std::vector<OutputEvent> EventsOf(const std::vector<OutputEvent>& events, clap_id param)
{
    std::vector<OutputEvent> of;
    std::ranges::copy_if(events, std::back_inserter(of), [&](const OutputEvent& e) { return e.id == param; });
    return of;
}

long GestureEnds(const std::vector<OutputEvent>& events)
{
    return std::ranges::count(events, CLAP_EVENT_PARAM_GESTURE_END, &OutputEvent::type);
}

// The gestures the host heard on one parameter: each begin closed by one end before the next
// begin, and values only inside a gesture. Gives the value each gesture ended with.
std::vector<double> ClosedGestures(const std::vector<OutputEvent>& events)
{
    std::vector<double> endValues;
    bool open = false;
    double last = NAN;
    for (const OutputEvent& event : events) {
        if (event.type == CLAP_EVENT_PARAM_GESTURE_BEGIN) {
            EXPECT_FALSE(open) << "a gesture began while one was open";
            open = true;
        } else if (event.type == CLAP_EVENT_PARAM_GESTURE_END) {
            EXPECT_TRUE(open) << "a gesture ended that was not open";
            open = false;
            endValues.push_back(last);
        } else {
            EXPECT_TRUE(open) << "a value outside a gesture: " << event.value;
            last = event.value;
        }
    }
    EXPECT_FALSE(open) << "a gesture stays open";
    return endValues;
}

// The out fader held and dragged; the window system takes the button away; the window is
// back, the pointer hovers over the fader, and the user clicks the in fader once.
TEST(ClapCutShortDrag, FaderDragEndsAndHoveringAfterwardsMovesNothing)
{
    X11Screen screen;
    struct Case {
        const char* what;
        std::function<void(OpenEditor&, std::vector<OutputEvent>&)> cutShort;
    };
    const Case cases[] = {
        {"the host hides the editor and unmaps its window; released while hidden",
         [&](OpenEditor& open, std::vector<OutputEvent>& heard) {
             open.Hide();
             open.FlushInto(heard);
             EXPECT_EQ(GestureEnds(heard), 1) << "the drag did not end when the editor was hidden";
             screen.Button(1, false);
             open.Show();
         }},
        {"the host window unmapped while the editor runs; released while unmapped",
         [&](OpenEditor& open, std::vector<OutputEvent>& heard) {
             screen.SetMapped(open.editor->HostWindow(), false);
             EXPECT_TRUE(open.editor->TickUntil([&] {
                 open.FlushInto(heard);
                 return GestureEnds(heard) > 0;
             })) << "the drag did not end while the window was unmapped";
             screen.Button(1, false);
             screen.SetMapped(open.editor->HostWindow(), true);
             EXPECT_TRUE(open.editor->TickUntil([&] { return Drawn(screen, *open.editor); }));
         }},
        {"a motion shows the button up, the release having gone to another client",
         [&](OpenEditor& open, std::vector<OutputEvent>&) {
             screen.SendMotionWithNoButton(open.editor->EditorWindow(), kOutFaderX, 400);
             open.editor->Tick();
             open.editor->Tick();
             screen.Button(1, false);  // reaches the editor late, with nothing left to end
             open.editor->Tick();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenEditor open(screen);
        ClapInstance& instance = open.instance;
        instance.StopProcessing();

        open.editor->PressAndMove({kOutFaderX, 300}, {kOutFaderX, 250});
        const double held = OutValueAt(250);
        ASSERT_TRUE(open.editor->TickUntil([&] { return std::abs(instance.ParamValue(kOut) - held) < 1e-4; }));
        std::vector<OutputEvent> heard;
        c.cutShort(open, heard);

        for (const int y : {350, 200, 420}) {
            screen.MoveTo(open.editor->EditorWindow(), kOutFaderX, y);
            open.editor->Tick();
        }
        open.editor->Click({kInFaderX, 300});
        open.FlushInto(heard);

        const std::vector<double> outEnds = ClosedGestures(EventsOf(heard, kOut));
        ASSERT_EQ(outEnds.size(), 1u);
        EXPECT_NEAR(outEnds[0], held, 1e-4) << "ended as it was held";
        EXPECT_EQ(ClosedGestures(EventsOf(heard, kIn)).size(), 1u) << "the click gives one gesture";
        EXPECT_NEAR(instance.ParamValue(kOut), held, 1e-4);

        open.editor.reset();
        open.FlushInto(heard);
        ClosedGestures(EventsOf(heard, kOut));
        ClosedGestures(EventsOf(heard, kIn));
    }
}

// The release made up for a lost button is no click: right after a click on the fader, a
// second press that the window system cuts short does not complete a double click, which would
// put the fader back to 0 dB.
TEST(ClapCutShortDrag, CutShortDragRightAfterAClickResetsNothing)
{
    X11Screen screen;
    OpenEditor open(screen);
    ClapInstance& instance = open.instance;
    instance.StopProcessing();
    const XWindow window = open.editor->EditorWindow();

    open.editor->Click({kOutFaderX, 300});
    screen.Button(1, true);
    open.editor->Tick();
    screen.MoveTo(window, kOutFaderX, 250);
    open.editor->Tick();
    screen.SetMapped(open.editor->HostWindow(), false);

    std::vector<OutputEvent> heard;
    EXPECT_TRUE(open.editor->TickUntil([&] {
        open.FlushInto(heard);
        return GestureEnds(heard) == 2;
    }));
    screen.Button(1, false);
    const std::vector<double> ends = ClosedGestures(EventsOf(heard, kOut));
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_NEAR(ends[1], OutValueAt(250), 1e-4);
    EXPECT_NEAR(instance.ParamValue(kOut), OutValueAt(250), 1e-4);
}

// A curve point held when the host hides the editor: the edit ends with the point where it was
// held, as a finished edit with a new version that the host is told of, and hovering over the
// curve afterwards moves no point.
TEST(ClapCutShortDrag, CurveDragEndsWhenTheEditorIsHidden)
{
    X11Screen screen;
    OpenEditor open(screen);
    ClapInstance& instance = open.instance;
    const auto savedPoints = [&] {
        instance.ProcessSignal(StereoSignal(64), [] { return 64u; });
        KitTexts texts = SplitKitStream(SavedState(instance));
        PointsState points;
        EXPECT_FALSE(json::Read(points, StateText(texts, "points")));
        return points;
    };
    const std::uint64_t versionBefore = savedPoints().version;
    const int marksBefore = instance.DirtyMarks();

    // The top right end point, (1, 1) at window (440, 110), held 70 pixels lower.
    open.editor->PressAndMove({440, 110}, {440, 180});
    open.Hide();
    EXPECT_EQ(instance.DirtyMarks(), marksBefore + 1) << "the host was not told when the editor was hidden";
    screen.Button(1, false);
    open.Show();
    for (const int y : {300, 320}) {
        screen.MoveTo(open.editor->EditorWindow(), 440, y);
        open.editor->Tick();
    }

    const PointsState after = savedPoints();
    EXPECT_NE(after.version, versionBefore);
    ASSERT_EQ(after.points.size(), 4u);
    EXPECT_NEAR(after.points[3].pos.y, 1.0f - 2.0f * 70.0f / 380.0f, 1e-5f) << "stays where it was held";
    EXPECT_EQ(instance.DirtyMarks(), marksBefore + 1);
}

}  // namespace
