// A theme text restored over a theme whose colours differ: whatever the editor showed before,
// the open editor and an editor opened again on the saved project show the palette the text
// names, with the default for every colour it lacks.
#include "ClapHost.hpp"
#include "EditorColours.hpp"
#include "EditorSession.hpp"
#include "KitStream.hpp"
#include "WindowTestSetting.hpp"
#include "X11Screen.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr uint32_t kRed = 0xFF0000;

TEST(ThemeWindow, TextLackingAChangedColourShowsItsDefaultNowAndWhenReopened)
{
    const WindowTestSetting setting("skorvel-theme-window-test");

    ClapModule module{SKORVEL_CLAP_PATH};
    ClapInstance instance{module, kPluginId};
    ASSERT_TRUE(instance.Activate(48000.0));
    X11Screen screen;
    auto restoreTheme = [&](const std::string& text) {
        KitTexts texts = SplitKitStream(SavedState(instance));
        StateText(texts, "theme") = text;
        ASSERT_TRUE(instance.LoadState(JoinKitStream(texts)));
    };
    auto panelShows = [&](const EditorSession& editor, uint32_t colour) {
        return screen.Viewable(editor.EditorWindow()) && screen.Capture(editor.EditorWindow()).At(15, 300) == colour;
    };

    const std::string lacking = R"({"font":{"r":1,"g":1,"b":1,"a":1}})";
    {
        EditorSession editor(instance, screen);
        restoreTheme(R"({"subBackground":{"r":1,"g":0,"b":0,"a":1}})");
        ASSERT_TRUE(editor.TickUntil([&] { return panelShows(editor, kRed); }));

        restoreTheme(lacking);
        EXPECT_TRUE(editor.TickUntil([&] { return panelShows(editor, kPanelColour); }));
        KitTexts saved = SplitKitStream(SavedState(instance));
        EXPECT_EQ(StateText(saved, "theme"), lacking);
    }
    EditorSession reopened(instance, screen);
    EXPECT_TRUE(reopened.TickUntil([&] { return panelShows(reopened, kPanelColour); }));
}

}  // namespace
