// The editor as a host shows it: the built CLAP module's editor embedded in an X11 window of
// a private X server, driven by the host timer, read back pixel by pixel and clicked through
// XTest.
#include "ClapHost.hpp"
#include "EditorSession.hpp"
#include "KitStream.hpp"
#include "X11Screen.hpp"
#include "XvfbServer.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

constexpr const char* kPluginId = "quillmoth.skorvellite";
constexpr uint32_t kHeaderColour = 0x212222;
constexpr uint32_t kPanelColour = 0x1C2224;

// One X server for all tests, and a settings folder of their own so that no user's
// settings file changes the editor's scale.
class WindowEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        server = std::make_unique<XvfbServer>();
        settings = std::filesystem::temp_directory_path() / ("skorvel-editor-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(settings);
        setenv("XDG_CONFIG_HOME", settings.c_str(), 1);
        unsetenv("DPF_SCALE_FACTOR");
    }
    void TearDown() override
    {
        server.reset();
        std::filesystem::remove_all(settings);
    }

private:
    std::unique_ptr<XvfbServer> server;
    std::filesystem::path settings;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new WindowEnvironment);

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

    uint32_t PixelAt(const EditorSession& editor, int x, int y) { return screen.Capture(editor.EditorWindow()).At(x, y); }

    bool Shows(const EditorSession& editor, int x, int y, uint32_t colour)
    {
        return screen.Viewable(editor.EditorWindow()) && PixelAt(editor, x, y) == colour;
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
    image.SavePpm("editor_window.ppm");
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
