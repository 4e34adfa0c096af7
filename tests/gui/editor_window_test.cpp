// The editor as a host shows it: the built CLAP module's editor embedded in an X11 window of
// a private X server, driven by the host timer, read back pixel by pixel and clicked through
// XTest.
#include "ClapHost.hpp"
#include "CurvePixels.hpp"
#include "EditorColours.hpp"
#include "EditorSession.hpp"
#include "KitStream.hpp"
#include "WindowTestEnvironment.hpp"
#include "X11Screen.hpp"

#include "Json.hpp"
#include "PointsState.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <thread>

namespace {

constexpr uint32_t kBoxColour = 0x242424;
constexpr WindowPoint kThemesText{435, 35};
enum : clap_id { kIn, kOut, kDrive, kMix, kDcFilter, kClipper, kSymmetry };

// One X server for all tests, and a settings folder of their own so that no user's
// settings file changes the editor's scale.
const auto* const environment =
    ::testing::AddGlobalTestEnvironment(new WindowTestEnvironment("skorvel-editor-test"));

class EditorWindowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(instance.Activate(48000.0)); }

    // Loads the instance's own state with one state text replaced, as a host restoring a project.
    void RestoreWith(const std::string& key, const std::string& text)
    {
        KitTexts texts = SplitKitStream(SavedState(instance));
        StateText(texts, key) = text;
        ASSERT_TRUE(instance.LoadState(JoinKitStream(texts)));
    }

    // One audio block, in which the plug-in takes what the editor sent.
    std::vector<OutputEvent> ProcessBlock()
    {
        instance.ProcessSignal(StereoSignal(64), [] { return 64u; });
        return instance.TakeOutputEvents();
    }

    PointsState SavedPoints()
    {
        KitTexts texts = SplitKitStream(SavedState(instance));
        PointsState points;
        EXPECT_FALSE(json::Read(points, StateText(texts, "points")));
        return points;
    }

    // An editor that has drawn its first frame, so that its text controls can be hit.
    std::unique_ptr<EditorSession> DrawnEditor()
    {
        auto editor = std::make_unique<EditorSession>(instance, screen);
        EXPECT_TRUE(editor->TickUntil([&] { return Shows(*editor, 5, 5, kHeaderColour); }));
        return editor;
    }

    uint32_t PixelAt(const EditorSession& editor, int x, int y) { return screen.Capture(editor.EditorWindow()).At(x, y); }

    bool Shows(const EditorSession& editor, int x, int y, uint32_t colour)
    {
        return screen.Viewable(editor.EditorWindow()) && PixelAt(editor, x, y) == colour;
    }

    // One audio block that brings host values, which the editor shows after a few ticks.
    void SendHostValue(EditorSession& editor, clap_id id, double value)
    {
        instance.ProcessSignal(StereoSignal(64), [] { return 64u; }, BufferLayout::Separate, {{0, id, value}});
        instance.TakeOutputEvents();
        for (int i = 0; i < 3; ++i)
            editor.Tick();
    }

    // Both clicks reach the editor in one tick, so a slow frame cannot part them by 250 ms.
    void DoubleClick(EditorSession& editor, WindowPoint at)
    {
        MoveTo(editor, at);
        for (int click = 0; click < 2; ++click) {
            screen.Button(1, true);
            screen.Button(1, false);
        }
        editor.Tick();
    }

    // Pointer steps of a gesture that the test shapes itself, each followed by a tick.
    void MoveTo(EditorSession& editor, WindowPoint at)
    {
        screen.MoveTo(editor.EditorWindow(), at.x, at.y);
        editor.Tick();
    }
    void LeftButton(EditorSession& editor, bool press)
    {
        screen.Button(1, press);
        editor.Tick();
    }

    ClapModule module{SKORVEL_CLAP_PATH};
    ClapInstance instance{module, kPluginId};
    X11Screen screen;
};

TEST_F(EditorWindowTest, OpensAtItsSizeAndDrawsHeaderPanelAndTitle)
{
    EditorSession editor(instance, screen);
    EXPECT_EQ(screen.Size(editor.EditorWindow()), std::make_pair(500, 530));
    ASSERT_TRUE(editor.TickUntil([&] { return Shows(editor, 5, 5, kHeaderColour); }));

    const WindowImage image = screen.Capture(editor.EditorWindow());
    image.SavePpm(SKORVEL_SCREENSHOT_DIR "/editor_window.ppm");
    EXPECT_EQ(image.At(490, 50), kHeaderColour);
    EXPECT_EQ(image.At(15, 300), kPanelColour);
    EXPECT_EQ(image.At(250, 515), kPanelColour);

    // The title, centred in the header: text-coloured pixels where it stands, none beside it.
    auto lightPixels = [&](int x0, int x1, int y0, int y1) {
        int count = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x)
                count += (image.At(x, y) & 0xFF) > 0xC0 ? 1 : 0;
        }
        return count;
    };
    EXPECT_GT(lightPixels(150, 350, 20, 60), 400);
    EXPECT_EQ(lightPixels(0, 100, 0, 60), 0);
}

TEST_F(EditorWindowTest, RestoredThemeShowsAtTheNextFrame)
{
    EditorSession editor(instance, screen);
    ASSERT_TRUE(editor.TickUntil([&] { return Shows(editor, 15, 300, kPanelColour); }));

    RestoreWith("theme", R"({"subBackground":{"r":1,"g":0,"b":0,"a":1}})");
    EXPECT_TRUE(editor.TickUntil([&] { return Shows(editor, 15, 300, 0xFF0000); }));
    EXPECT_EQ(PixelAt(editor, 5, 5), kHeaderColour);
}

TEST_F(EditorWindowTest, ScaleStateResizesTheWindowAtTheNextTick)
{
    EditorSession editor(instance, screen);
    ASSERT_TRUE(editor.TickUntil([&] { return Shows(editor, 5, 5, kHeaderColour); }));
    RestoreWith("scale", "5");
    ASSERT_TRUE(editor.TickUntil([&] { return screen.Size(editor.EditorWindow()) == std::make_pair(1000, 1060); }));
    EXPECT_EQ(instance.RequestedWidth(), 1000u);
    EXPECT_EQ(instance.RequestedHeight(), 1060u);
    // The panel now starts at (20, 140).
    EXPECT_TRUE(editor.TickUntil([&] { return Shows(editor, 25, 600, kPanelColour); }));
    EXPECT_EQ(PixelAt(editor, 15, 600), 0x181A1Au);

    RestoreWith("scale", "1");
    EXPECT_TRUE(editor.TickUntil([&] { return screen.Size(editor.EditorWindow()) == std::make_pair(500, 530); }));
}

TEST_F(EditorWindowTest, FaderDragReachesTheHostAsOneGesture)
{
    const auto editor = DrawnEditor();
    ProcessBlock();
    editor->Drag({32, 300}, {32, 200});

    const std::vector<OutputEvent> events = ProcessBlock();
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front().type, CLAP_EVENT_PARAM_GESTURE_BEGIN);
    EXPECT_EQ(events.back().type, CLAP_EVENT_PARAM_GESTURE_END);
    for (const OutputEvent& event : events)
        EXPECT_EQ(event.id, kIn);
    // The track runs from y 140 (6 dB) down 324 pixels (-20 dB).
    const double expected = -20.0 + 26.0 * (1.0 - (200.0 - 140.0) / 324.0);
    EXPECT_NEAR(events[events.size() - 2].value, expected, 1e-4);
    EXPECT_NEAR(instance.ParamValue(kIn), expected, 1e-4);
}

TEST_F(EditorWindowTest, FaderValueBoxShowsItsTextWhileDragged)
{
    const auto editor = DrawnEditor();
    MoveTo(*editor, {32, 300});
    LeftButton(*editor, true);
    MoveTo(*editor, {32, 250});

    // The in fader's box lies 20 pixels right of the pointer: 70 x 20 from (52, 250).
    auto countInBox = [&](const WindowImage& image, auto&& match) {
        int count = 0;
        for (int y = 252; y < 268; ++y) {
            for (int x = 54; x < 120; ++x)
                count += match(image.At(x, y)) ? 1 : 0;
        }
        return count;
    };
    ASSERT_TRUE(editor->TickUntil([&] {
        return countInBox(screen.Capture(editor->EditorWindow()), [](uint32_t p) { return p == kBoxColour; }) > 300;
    }));
    // The text is in the light font colour (#D7D7D7), not in the box's own dark grey.
    const WindowImage image = screen.Capture(editor->EditorWindow());
    EXPECT_GT(countInBox(image, [](uint32_t p) { return (p & 0xFF) > 0xA0 && ((p >> 16) & 0xFF) > 0xA0; }), 30);
    LeftButton(*editor, false);
}

TEST_F(EditorWindowTest, ControlDragEndsAtAReleaseThatAnotherWidgetTakes)
{
    // The out track runs from y 140 (6 dB) down 324 pixels (-30 dB).
    const auto outAt = [](int y) { return -30.0 + 36.0 * (1.0 - (y - 140.0) / 324.0); };
    struct Case {
        const char* where;
        bool panelOpen;
        WindowPoint from;
        WindowPoint to;
        clap_id param;
        double valueAtRelease;
    };
    const Case cases[] = {
        // x 449 is in both the out fader's press zone and the curve editor's margin.
        {"out pressed in the curve editor's margin", false, {449, 300}, {449, 200}, kOut, outAt(200)},
        {"out released next to the centre curve point", false, {466, 300}, {252, 300}, kOut, outAt(300)},
        {"out released inside the theme panel", true, {466, 300}, {300, 300}, kOut, outAt(300)},
        // 60 pixels down take 0.3 of drive's 40 dB from its middle.
        {"drive released inside the theme panel", true, {120, 90}, {120, 150}, kDrive, -12.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const auto editor = DrawnEditor();
        if (c.panelOpen)
            editor->Click(kThemesText);
        ProcessBlock();

        editor->Drag(c.from, c.to);
        // With no button held the control must not follow the pointer.
        MoveTo(*editor, {470, 160});
        MoveTo(*editor, {470, 170});

        const std::vector<OutputEvent> events = ProcessBlock();
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(std::ranges::count(events, CLAP_EVENT_PARAM_GESTURE_BEGIN, &OutputEvent::type), 1);
        EXPECT_EQ(std::ranges::count(events, CLAP_EVENT_PARAM_GESTURE_END, &OutputEvent::type), 1);
        EXPECT_EQ(events.back().type, CLAP_EVENT_PARAM_GESTURE_END) << "no value after the release";
        for (const OutputEvent& event : events)
            EXPECT_EQ(event.id, c.param);
        EXPECT_NEAR(instance.ParamValue(c.param), c.valueAtRelease, 1e-4);

        if (c.param == kOut) {
            // The drag is over, so a host value shows again: -30 dB puts the knob at the track's bottom.
            SendHostValue(*editor, kOut, -30.0);
            EXPECT_TRUE(editor->TickUntil([&] { return Shows(*editor, 466, 464, kKnobColour); }));
        }
    }
}

TEST_F(EditorWindowTest, CurveDragReleasedInsideTheThemePanelEndsTheEdit)
{
    const auto editor = DrawnEditor();
    editor->Click(kThemesText);
    ProcessBlock();
    const std::uint64_t before = SavedPoints().version;

    // The top right end point, just above the panel, dragged down into it.
    editor->Drag({440, 110}, {440, 180});
    MoveTo(*editor, {440, 300});
    MoveTo(*editor, {440, 320});
    ProcessBlock();

    const PointsState after = SavedPoints();
    EXPECT_NE(after.version, before);
    ASSERT_EQ(after.points.size(), 4u);
    EXPECT_NEAR(after.points[3].pos.y, 1.0f - 2.0f * 70.0f / 380.0f, 1e-5f) << "stays where it was released";
    EXPECT_NEAR(after.points[0].pos.y, -after.points[3].pos.y, 1e-6f);
}

TEST_F(EditorWindowTest, ClickOnASwitchTextTogglesItWithoutAGesture)
{
    const auto editor = DrawnEditor();
    ASSERT_EQ(instance.ParamValue(kClipper), 1.0);
    editor->Click({345, 90});  // "clipper: on"

    const std::vector<OutputEvent> events = ProcessBlock();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, CLAP_EVENT_PARAM_VALUE);
    EXPECT_EQ(events[0].id, kClipper);
    EXPECT_EQ(instance.ParamValue(kClipper), 0.0);
}

TEST_F(EditorWindowTest, CurveDragReachesTheSavedStateAfterTheNextBlock)
{
    const auto editor = DrawnEditor();
    ProcessBlock();
    const PointsState before = SavedPoints();
    ASSERT_EQ(before.points.size(), 4u);

    // The top right end of the curve, locked in x, dragged down 70 of the square's 380 pixels.
    editor->Drag({440, 110}, {440, 180});

    ProcessBlock();
    const PointsState after = SavedPoints();
    EXPECT_NE(after.version, before.version);
    ASSERT_EQ(after.points.size(), 4u);
    EXPECT_NEAR(after.points[3].pos.y, 1.0f - 2.0f * 70.0f / 380.0f, 1e-5f);
    EXPECT_EQ(after.points[3].pos.x, 1.0f);
    // Symmetric editing moves the other end with it.
    EXPECT_NEAR(after.points[0].pos.y, -after.points[3].pos.y, 1e-6f);
}

// The curve handed over reads the same backwards with every point negated.
void ExpectPointSymmetric(const CurvePoints& points)
{
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        EXPECT_EQ(points[i].pos.x, -points[n - 1 - i].pos.x) << i;
        EXPECT_EQ(points[i].pos.y, -points[n - 1 - i].pos.y) << i;
    }
}

TEST_F(EditorWindowTest, SymmetricDoubleClickAtTheRightMarginKeepsTheCurvePointSymmetric)
{
    const auto editor = DrawnEditor();
    // In the right margin: curve x clamps to 1, beside the end point (1, 1); y 200 is curve y 0.526.
    DoubleClick(*editor, {445, 200});
    ProcessBlock();

    const CurvePoints points = SavedPoints().points;
    ASSERT_EQ(points.size(), 6u);
    EXPECT_EQ(points[4].pos.x, 1.0f);
    EXPECT_NEAR(points[4].pos.y, 1.0f - 2.0f * 90.0f / 380.0f, 1e-5f);
    ExpectPointSymmetric(points);
}

// The editor learns a project's curve before its parameters: a curve that is not point-symmetric,
// saved with symmetry off, shows as it is, not mirrored from its right half.
TEST_F(EditorWindowTest, OpensOnACurveSavedWithSymmetryOffAsItIs)
{
    const auto point = [](float x, float y) {
        CurvePoint p{};
        p.pos = vec2{x, y};
        return p;
    };
    KitTexts texts = SplitKitStream(SavedState(instance));
    StateText(texts, "points") = json::Write(PointsState{5, {point(-1, -1), point(-0.5f, 0.6f), point(1, 1)}});
    ParamText(texts, "_symmetry") = std::string("0");
    ASSERT_TRUE(instance.LoadState(JoinKitStream(texts)));
    ProcessBlock();

    const auto editor = DrawnEditor();
    // Curve x -0.263 and 0.684: rows 174 and 126 on this curve, 350 and 170 on the diagonal that
    // its right half mirrored would give.
    EXPECT_TRUE(editor->TickUntil([&] {
        const WindowImage image = screen.Capture(editor->EditorWindow());
        return CurveDrawnNear(image, 200, 174) && CurveDrawnNear(image, 380, 126);
    }));
    const WindowImage drawn = screen.Capture(editor->EditorWindow());
    EXPECT_FALSE(CurveDrawnNear(drawn, 200, 350) || CurveDrawnNear(drawn, 380, 170));
}

TEST_F(EditorWindowTest, RestoredIdsBeyondThirtyTwoBitsDragAndDeleteTheirOwnPoint)
{
    // Free mode keeps the restored ids; 2^32 + 1 cut to 32 bits would be the id 1 of another point.
    constexpr std::uint64_t kWideId = (std::uint64_t{1} << 32) + 1;
    const auto editor = DrawnEditor();
    SendHostValue(*editor, kSymmetry, 0.0);
    const auto point = [](std::uint64_t id, float x, float y) {
        CurvePoint p{};
        p.id = id;
        p.pos = vec2{x, y};
        return p;
    };
    const PointsState restored{SavedPoints().version + 1,
                               {point(7, -1.0f, -1.0f), point(1, -0.5f, 0.5f), point(kWideId, 0.5f, -0.5f),
                                point(8, 1.0f, 1.0f)}};
    RestoreWith("points", json::Write(restored));
    ProcessBlock();
    for (int i = 0; i < 3; ++i)
        editor->Tick();

    // (0.5, -0.5) is at (345, 395); up to curve y 0.
    editor->Drag({345, 395}, {345, 300});
    ProcessBlock();
    CurvePoints points = SavedPoints().points;
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[1].id, 1u);
    EXPECT_EQ(points[1].pos.y, 0.5f) << "the point with the cut id stays";
    EXPECT_EQ(points[2].id, kWideId);
    EXPECT_EQ(points[2].pos.x, 0.5f);
    EXPECT_EQ(points[2].pos.y, 0.0f);

    // Let the drag's release age out as a first click, then double-click the dragged point.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    DoubleClick(*editor, {345, 300});
    ProcessBlock();
    points = SavedPoints().points;
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].id, 7u);
    EXPECT_EQ(points[1].id, 1u);
    EXPECT_EQ(points[2].id, 8u);
}

TEST_F(EditorWindowTest, SymmetryTurnedOnByTheHostKeepsFreeEditsForTheNextSymmetricEdit)
{
    const auto editor = DrawnEditor();
    SendHostValue(*editor, kSymmetry, 0.0);
    // A free edit: only the right end point moves down, to curve y 0.632.
    editor->Drag({440, 110}, {440, 180});
    SendHostValue(*editor, kSymmetry, 1.0);

    // A symmetric edit: a point added on empty space.
    DoubleClick(*editor, {120, 250});
    ProcessBlock();

    const CurvePoints points = SavedPoints().points;
    ASSERT_EQ(points.size(), 6u);
    EXPECT_EQ(points.back().pos.x, 1.0f);
    EXPECT_NEAR(points.back().pos.y, 1.0f - 2.0f * 70.0f / 380.0f, 1e-5f);
    ExpectPointSymmetric(points);
}

TEST_F(EditorWindowTest, LiveTraceFollowsTheAudio)
{
    const auto editor = DrawnEditor();
    const WindowImage silent = screen.Capture(editor->EditorWindow());

    StereoSignal sine(2048);
    for (size_t i = 0; i < sine.Frames(); ++i)
        sine.left[i] = sine.right[i] = 0.8f * static_cast<float>(std::sin(0.05 * static_cast<double>(i)));
    instance.ProcessSignal(sine, [] { return 256u; });

    // Only the curve square changes.
    auto squareDiffers = [&] {
        const WindowImage now = screen.Capture(editor->EditorWindow());
        for (int y = 110; y < 490; ++y) {
            for (int x = 60; x < 440; ++x) {
                if (now.At(x, y) != silent.At(x, y))
                    return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(editor->TickUntil(squareDiffers));
    const WindowImage traced = screen.Capture(editor->EditorWindow());
    traced.SavePpm(SKORVEL_SCREENSHOT_DIR "/editor_window_trace.ppm");
    for (int y = 0; y < 530; ++y) {
        for (int x = 0; x < 500; ++x) {
            if (x < 55 || x > 445 || y < 105 || y > 495) {
                ASSERT_EQ(traced.At(x, y), silent.At(x, y)) << x << ", " << y;
            }
        }
    }
}

TEST_F(EditorWindowTest, ClosesAndOpensAgain)
{
    for (int round = 0; round < 3; ++round) {
        EditorSession editor(instance, screen);
        EXPECT_EQ(instance.TimerCount(), 1u);
        EXPECT_TRUE(editor.TickUntil([&] { return Shows(editor, 5, 5, kHeaderColour); })) << "round " << round;
    }
    EXPECT_EQ(instance.TimerCount(), 0u);
}

}  // namespace
