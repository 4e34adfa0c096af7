// The CLAP editor against what hosts ask of it: no X server at all, a floating window, a
// scale set before the editor has its window, a host window destroyed before the editor or
// gone before it is handed over; and the class its window shows the X server.
#include "ClapHost.hpp"
#include "EditorColours.hpp"
#include "EditorSession.hpp"
#include "HostErrorHandler.hpp"
#include "WaitUntil.hpp"
#include "WindowTestSetting.hpp"
#include "X11Screen.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {


// Sets an environment variable (or removes it, for nullopt) for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name_, const std::optional<std::string>& value) : name(name_)
    {
        if (const char* old = std::getenv(name))
            saved = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (saved)
            setenv(name, saved->c_str(), 1);
        else
            unsetenv(name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name;
    std::optional<std::string> saved;
};

// A display number that no X server on this machine listens on.
std::string DeadDisplay()
{
    for (int number = 917;; ++number) {
        const std::string digits = std::to_string(number);
        const std::filesystem::path socket = std::filesystem::path("/tmp/.X11-unix") / ("X" + digits);
        const std::filesystem::path lock = std::filesystem::path("/tmp") / (".X" + digits + "-lock");
        if (!std::filesystem::exists(socket) && !std::filesystem::exists(lock))
            return ":" + digits;
    }
}

// What the process's X error handler heard, one line per error; empty when it heard nothing.
std::string HeardErrors(const HostErrorHandler& handler, const X11Screen& screen)
{
    std::string heard;
    for (const HeardXError& error : handler.Heard()) {
        heard += "error " + std::to_string(error.errorCode) + " of request " + std::to_string(error.requestCode)
            + (error.connection == screen.Connection() ? " on the host's connection\n" : " on another connection\n");
    }
    return heard;
}

class ClapHostileEditorTest : public ::testing::Test {
protected:
    ClapModule module{SKORVEL_CLAP_PATH};
};

// Without an X server the editor cannot be made; the host must learn it from a failed call,
// not from a crash.
TEST_F(ClapHostileEditorTest, EditorWithoutADisplayFailsCleanly)
{
    const std::pair<const char*, std::optional<std::string>> displays[] = {
        {"DISPLAY unset", std::nullopt}, {"DISPLAY naming a display without a server", DeadDisplay()}};
    for (const auto& [what, display] : displays) {
        SCOPED_TRACE(what);
        const ScopedEnv env("DISPLAY", display);
        ClapInstance instance(module, kPluginId);
        const clap_plugin_gui_t* gui = instance.Gui();
        ASSERT_NE(gui, nullptr);
        const clap_plugin_t* plugin = &instance.Plugin();
        if (!gui->create(plugin, CLAP_WINDOW_API_X11, false))
            continue;
        clap_window_t window{};
        window.api = CLAP_WINDOW_API_X11;
        window.x11 = 1;
        EXPECT_FALSE(gui->set_parent(plugin, &window));
        gui->destroy(plugin);
    }
}

// The editor only embeds into a host window; it offers no floating one.
TEST_F(ClapHostileEditorTest, EditorIsOfferedEmbeddedOnly)
{
    ClapInstance instance(module, kPluginId);
    const clap_plugin_gui_t* gui = instance.Gui();
    ASSERT_NE(gui, nullptr);
    const clap_plugin_t* plugin = &instance.Plugin();
    EXPECT_TRUE(gui->is_api_supported(plugin, CLAP_WINDOW_API_X11, false));
    EXPECT_FALSE(gui->is_api_supported(plugin, CLAP_WINDOW_API_X11, true));
    EXPECT_FALSE(gui->create(plugin, CLAP_WINDOW_API_X11, true));
    const char* api = nullptr;
    bool floating = true;
    ASSERT_TRUE(gui->get_preferred_api(plugin, &api, &floating));
    EXPECT_STREQ(api, CLAP_WINDOW_API_X11);
    EXPECT_FALSE(floating);
}

// A host sizes its window from get_size after set_scale, before the editor has a window, and
// again once it has one; the editor must answer the size it is going to have from the first
// question on, be that size on the X server, draw at that scale, and ask the host for a new
// size at most once.
TEST_F(ClapHostileEditorTest, EditorHasItsSizeAtTheHostScaleFromTheFirstQuestion)
{
    const WindowTestSetting setting("skorvel-hostile-editor-test");
    X11Screen screen;

    using Size = std::pair<uint32_t, uint32_t>;
    const struct {
        double scale;
        Size size;
    } cases[] = {{1.0, {500, 530}}, {1.5, {750, 795}}, {2.0, {1000, 1060}}};
    for (const auto& c : cases) {
        SCOPED_TRACE("host scale " + std::to_string(c.scale));
        const auto [width, height] = c.size;
        const std::pair<int, int> pixels{static_cast<int>(width), static_cast<int>(height)};
        ClapInstance instance(module, kPluginId);
        const clap_plugin_gui_t* gui = instance.Gui();
        const clap_plugin_t* plugin = &instance.Plugin();
        const auto answer = [&] {
            Size size{};
            EXPECT_TRUE(gui->get_size(plugin, &size.first, &size.second));
            return size;
        };
        ASSERT_TRUE(gui->create(plugin, CLAP_WINDOW_API_X11, false));
        ASSERT_TRUE(gui->set_scale(plugin, c.scale));
        EXPECT_EQ(answer(), c.size) << "before the editor has a window";

        const XWindow host = screen.CreateHostWindow(width, height);
        std::vector<Size> requests;
        instance.onResizeRequest = [&](uint32_t w, uint32_t h) {
            requests.emplace_back(w, h);
            screen.Resize(host, w, h);
        };
        clap_window_t window{};
        window.api = CLAP_WINDOW_API_X11;
        window.x11 = host;
        ASSERT_TRUE(gui->set_parent(plugin, &window));
        EXPECT_EQ(answer(), c.size) << "right after the editor made its window";
        const XWindow editor = screen.FirstChild(host);
        ASSERT_NE(editor, 0u);
        EXPECT_EQ(screen.Size(editor), pixels) << "on the X server, before the first tick";

        // Drawn at the scale: the header reaches the right edge, the main panel the bottom.
        ASSERT_TRUE(gui->show(plugin));
        const auto drawnAtScale = [&] {
            if (!screen.Viewable(editor) || screen.Size(editor) != pixels)
                return false;
            const WindowImage image = screen.Capture(editor);
            return image.At(pixels.first - 5, 5) == kHeaderColour
                && image.At(static_cast<int>(250 * c.scale), static_cast<int>(515 * c.scale)) == kPanelColour;
        };
        EXPECT_TRUE(WaitUntil(drawnAtScale, std::chrono::seconds(30), [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
            instance.RunTimers();
        })) << "the editor was not drawn at its scale";
        EXPECT_EQ(answer(), c.size) << "once the editor has run its first ticks";
        EXPECT_LE(requests.size(), 1u);
        for (const Size& asked : requests)
            EXPECT_EQ(asked, c.size);

        gui->hide(plugin);
        gui->destroy(plugin);
        instance.onResizeRequest = nullptr;
        screen.DestroyWindow(host);
    }
}

// The editor's window carries the kit's own class prefix before the plug-in's name, which
// window managers and session tools group its windows by.
TEST_F(ClapHostileEditorTest, EditorWindowClassIsTheKitPrefixAndTheName)
{
    const WindowTestSetting setting("skorvel-hostile-editor-test");
    X11Screen screen;
    ClapInstance instance(module, kPluginId);
    const EditorSession editor(instance, screen);
    EXPECT_EQ(screen.WindowClass(editor.EditorWindow()), "DISTRHO-skorvel lite");
}

// A host may destroy its window, and the editor's window with it, before it hides and destroys
// the editor, whose requests about its window then fail. The process's one X error handler is
// the host's, and GTK's ends the host: it must hear nothing of them.
TEST_F(ClapHostileEditorTest, HostWindowDestroyedFirstLeavesTheHostsErrorHandlerAlone)
{
    const WindowTestSetting setting("skorvel-hostile-editor-test");
    const HostErrorHandler hostHandler;
    X11Screen screen;
    ClapInstance instance(module, kPluginId);
    {
        EditorSession editor(instance, screen);
        ASSERT_TRUE(editor.TickUntil([&] {
            return screen.Viewable(editor.EditorWindow()) && screen.Capture(editor.EditorWindow()).At(5, 5) == kHeaderColour;
        }));
        editor.DestroyHostWindow();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        editor.TickUntil([&] { return std::chrono::steady_clock::now() > end; });
    }
    EXPECT_EQ(HeardErrors(hostHandler, screen), "");
    EXPECT_TRUE(hostHandler.Installed());
}

// The window a host hands over may be gone already (closed between the host's choice and
// set_parent). The editor then has nothing to draw in, and the host's error handler still
// hears nothing of it.
TEST_F(ClapHostileEditorTest, HostWindowGoneBeforeSetParentLeavesTheHostsErrorHandlerAlone)
{
    const WindowTestSetting setting("skorvel-hostile-editor-test");
    const HostErrorHandler hostHandler;
    X11Screen screen;
    ClapInstance instance(module, kPluginId);
    const clap_plugin_gui_t* gui = instance.Gui();
    const clap_plugin_t* plugin = &instance.Plugin();
    ASSERT_TRUE(gui->create(plugin, CLAP_WINDOW_API_X11, false));
    clap_window_t window{};
    window.api = CLAP_WINDOW_API_X11;
    window.x11 = screen.CreateHostWindow(500, 530);
    screen.DestroyWindow(window.x11);
    if (gui->set_parent(plugin, &window)) {
        gui->show(plugin);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
            instance.RunTimers();
        }
        gui->hide(plugin);
    }
    gui->destroy(plugin);
    EXPECT_EQ(HeardErrors(hostHandler, screen), "");
    EXPECT_TRUE(hostHandler.Installed());
}

} // namespace
