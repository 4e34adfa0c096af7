// The editor's scale from texts with a leading zero, in the user's settings file and in a
// restored project, and from a project alone when the settings file is a FIFO, seen as the size
// the X server gives the editor's window.
#include "ClapHost.hpp"
#include "EditorSession.hpp"
#include "KitStream.hpp"
#include "Watchdog.hpp"
#include "WindowTestEnvironment.hpp"
#include "X11Screen.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace {

const auto* const environment =
    ::testing::AddGlobalTestEnvironment(new WindowTestEnvironment("skorvel-scale-window-test"));

using WindowSize = std::pair<int, int>;

// After a leading zero the JSON library leaves the one digit that follows, without the sign.
struct ScaleText {
    const char* text;
    WindowSize window;
};
constexpr ScaleText kLeadingZeroTexts[] = {
    {"007", {250, 265}},    // index 0, not 7
    {"-05", {1000, 1060}},  // index 5, not -5
    {"020", {625, 662}},    // index 2, not 20
};

class SettingsScaleWindowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(instance.Activate(48000.0)); }
    void TearDown() override { std::filesystem::remove(settingsFile); }

    void RestoreScale(const std::string& text)
    {
        KitTexts texts = SplitKitStream(SavedState(instance));
        StateText(texts, "scale") = text;
        ASSERT_TRUE(instance.LoadState(JoinKitStream(texts)));
    }

    void WriteSettings(const std::string& text)
    {
        std::filesystem::create_directories(settingsFile.parent_path());
        std::ofstream(settingsFile, std::ios::binary) << text;
    }

    // Ticks until the editor's window has the size, or the limit has passed; the size it has then.
    WindowSize SizeReached(EditorSession& editor, WindowSize size)
    {
        editor.TickUntil([&] { return screen.Size(editor.EditorWindow()) == size; });
        return screen.Size(editor.EditorWindow());
    }

    ClapModule module{SKORVEL_CLAP_PATH};
    ClapInstance instance{module, kPluginId};
    X11Screen screen;
    const std::filesystem::path settingsFile =
        std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "quillmoth" / "skorvel_lite" / "config.json";
};

TEST_F(SettingsScaleWindowTest, SettingsFileWithALeadingZeroSizesTheEditorByTheDigitAfterIt)
{
    for (const ScaleText& c : kLeadingZeroTexts) {
        WriteSettings(c.text);
        EditorSession editor(instance, screen);
        EXPECT_EQ(SizeReached(editor, c.window), c.window) << c.text;
    }
}

TEST_F(SettingsScaleWindowTest, RestoredScaleWithALeadingZeroSizesTheOpenEditorByTheDigitAfterIt)
{
    EditorSession editor(instance, screen);
    for (const ScaleText& c : kLeadingZeroTexts) {
        ASSERT_NO_FATAL_FAILURE(RestoreScale(c.text));
        EXPECT_EQ(SizeReached(editor, c.window), c.window) << c.text;
    }
}

// The first tick reads the settings file. A FIFO in its place, which nobody writes to, must not
// hold that tick (the host's main thread): it reads as no file, and the project's scale stays.
TEST_F(SettingsScaleWindowTest, SettingsFileThatIsAFifoHoldsNoTickAndLeavesTheProjectsScale)
{
    std::filesystem::create_directories(settingsFile.parent_path());
    ASSERT_EQ(mkfifo(settingsFile.c_str(), 0600), 0);
    ASSERT_NO_FATAL_FAILURE(RestoreScale("5"));
    // Beyond the limit of the wait below, which a loaded machine's first frame may need.
    const Watchdog watchdog("an editor whose settings file is a FIFO", std::chrono::seconds(60));
    EditorSession editor(instance, screen);
    const WindowSize projectScale{1000, 1060};
    EXPECT_EQ(SizeReached(editor, projectScale), projectScale);
}

}  // namespace
