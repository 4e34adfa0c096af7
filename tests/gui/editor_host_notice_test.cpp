// What a host learns of edits made in the real editor window: the saved state holds a curve
// edit even when no audio block has run since, and the host is told of every change to the
// state (clap_host_state.mark_dirty), once per curve edit, and of every parameter edit that
// changes a value, also while it runs blocks. Also: a host value that is not a number leaves the
// editor's controls where they were.
#include "ClapHost.hpp"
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
#include <limits>
#include <memory>

namespace {

enum : clap_id { kIn, kOut, kDrive, kMix, kDcFilter, kClipper };

const auto* const environment =
    ::testing::AddGlobalTestEnvironment(new WindowTestEnvironment("skorvel-notice-test"));

class EditorHostNoticeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(instance.Activate(48000.0));
        editor = std::make_unique<EditorSession>(instance, screen);
        ASSERT_TRUE(editor->TickUntil([&] {
            return screen.Viewable(editor->EditorWindow())
                   && screen.Capture(editor->EditorWindow()).At(5, 5) == kHeaderColour;
        }));
    }

    std::string SavedText(const std::string& key)
    {
        KitTexts texts = SplitKitStream(SavedState(instance));
        return StateText(texts, key);
    }

    ClapModule module{SKORVEL_CLAP_PATH};
    ClapInstance instance{module, kPluginId};
    X11Screen screen;
    std::unique_ptr<EditorSession> editor;
};

// The handle of the curve's first segment, from (-1, -1) to the middle point, sits at the
// segment's midpoint: curve (-0.5, -0.5), in the 380-pixel square at (60, 110).
constexpr WindowPoint kFirstTensionHandle{155, 395};

TEST_F(EditorHostNoticeTest, CurveEditWhileNoBlockRunsIsSavedAndReportedOncePerEdit)
{
    // A host that stops processing while its transport is stopped.
    instance.ProcessSignal(StereoSignal(14400), [] { return 480u; });
    instance.StopProcessing();
    ASSERT_EQ(SavedText("points").find("\"version\":0,"), 1u);
    const int marksBefore = instance.DirtyMarks();

    editor->Drag(kFirstTensionHandle, {kFirstTensionHandle.x, kFirstTensionHandle.y - 60});
    PointsState saved;
    ASSERT_FALSE(json::Read(saved, SavedText("points").c_str()));
    EXPECT_NE(saved.version, 0u);
    EXPECT_TRUE(std::ranges::any_of(saved.points, [](const CurvePoint& p) { return p.tension != 0.0f; }))
        << "the bent curve the editor shows";
    EXPECT_EQ(instance.DirtyMarks(), marksBefore + 1) << "one notice for the whole drag";

    editor->Drag({kFirstTensionHandle.x, kFirstTensionHandle.y - 40}, {kFirstTensionHandle.x, kFirstTensionHandle.y});
    PointsState second;
    ASSERT_FALSE(json::Read(second, SavedText("points").c_str()));
    EXPECT_NE(second.version, saved.version);
    EXPECT_EQ(instance.DirtyMarks(), marksBefore + 2);

    // The block that takes the curve keeps what was saved.
    instance.ProcessSignal(StereoSignal(64), [] { return 64u; });
    EXPECT_EQ(SavedText("points"), json::Write(second));
}

// A host that has started processing and runs blocks, or ran them and stopped calling process
// without stop_processing: the plug-in cannot tell which, and the host may save before any block
// brings the events.
TEST_F(EditorHostNoticeTest, ParameterEditsThatChangeAValueAreReportedWhileBlocksRun)
{
    instance.ProcessSignal(StereoSignal(4800), [] { return 480u; });
    struct Edit {
        const char* what;
        WindowPoint at;
        int dragUp;  // pixels; 0: a click
        int marks;   // -1: at least one
    };
    const Edit edits[] = {
        {"a drag of the out fader", {466, 300}, 50, -1},
        {"a click on the in fader's track, which leaves its value", {32, 300}, 0, 0},
        {"a click on \"clipper: on\"", {345, 90}, 0, 1},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        const int marksBefore = instance.DirtyMarks();
        if (edit.dragUp == 0)
            editor->Click(edit.at);
        else
            editor->Drag(edit.at, {edit.at.x, edit.at.y - edit.dragUp});
        if (edit.marks < 0) {
            EXPECT_GT(instance.DirtyMarks(), marksBefore);
        } else {
            EXPECT_EQ(instance.DirtyMarks(), marksBefore + edit.marks);
        }
    }
    EXPECT_EQ(instance.ParamValue(kClipper), 0.0);
    EXPECT_EQ(instance.ParamValue(kIn), 0.0);
}

TEST_F(EditorHostNoticeTest, ThemeAndScaleSentByTheEditorAreReported)
{
    editor->Click({435, 35});  // "themes" opens the panel at (50, 120), 400 wide
    const int marksBeforeTheme = instance.DirtyMarks();
    editor->Drag({250, 125}, {250, 160});  // by its title strip: every step sends the theme
    EXPECT_GT(instance.DirtyMarks(), marksBeforeTheme);
    EXPECT_FALSE(SavedText("theme").empty());

    // The panel's top edge now follows the pointer to y 160, so the scale box lies at
    // (192, 476). It opens its list at the pointer, kept inside the window; a click near the
    // window's bottom picks one of its entries.
    const int marksBeforeScale = instance.DirtyMarks();
    editor->Click({250, 486});
    EXPECT_EQ(instance.DirtyMarks(), marksBeforeScale) << "opening the list changes nothing";
    editor->Click({265, 520});
    EXPECT_EQ(instance.DirtyMarks(), marksBeforeScale + 1);
}

TEST_F(EditorHostNoticeTest, NonFiniteHostValuesLeaveTheControlsAsTheyWere)
{
    auto controls = [&] {
        WindowImage image = screen.Capture(editor->EditorWindow());
        // The curve square shows the live trace; everything else is the controls and frame.
        for (int y = 105; y <= 495; ++y)
            std::fill_n(image.pixels.begin() + y * image.width + 55, 391, 0u);
        return image.pixels;
    };
    const auto before = controls();
    for (const double bad : {std::numeric_limits<double>::quiet_NaN(), HUGE_VAL, -HUGE_VAL}) {
        instance.ProcessSignal(StereoSignal(64), [] { return 64u; }, BufferLayout::Separate,
                               {{0, kIn, bad}, {0, kOut, bad}, {0, kDrive, bad}, {0, kMix, bad}});
        for (int tick = 0; tick < 4; ++tick)
            editor->Tick();
        EXPECT_TRUE(controls() == before) << bad;
    }
}

}  // namespace
