// The CLAP editor against what hosts ask of it: no X server at all, a floating window, and a
// scale set before the editor has its window.
#include "ClapHost.hpp"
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

// The system's GL libraries keep allocations in globals of libraries that go away with the
// module, which a leak check at exit reports. Address checking stays on under the sanitizer.
extern "C" int __lsan_is_turned_off()
{
    return 1;
}

namespace {

constexpr const char* kPluginId = "quillmoth.skorvellite";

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

// A host sizes its window from get_size after set_scale, before the editor has a window; the
// editor must then neither be nor ask to be another size.
TEST_F(ClapHostileEditorTest, EditorSizeFollowsTheHostScaleBeforeItsWindowExists)
{
    const WindowTestSetting setting("skorvel-hostile-editor-test");
    X11Screen screen;

    ClapInstance instance(module, kPluginId);
    const clap_plugin_gui_t* gui = instance.Gui();
    const clap_plugin_t* plugin = &instance.Plugin();
    ASSERT_TRUE(gui->create(plugin, CLAP_WINDOW_API_X11, false));
    ASSERT_TRUE(gui->set_scale(plugin, 2.0));
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(gui->get_size(plugin, &width, &height));
    EXPECT_EQ(width, 1000u);
    EXPECT_EQ(height, 1060u);

    const XWindow host = screen.CreateHostWindow(width, height);
    instance.onResizeRequest = [&](uint32_t w, uint32_t h) { screen.Resize(host, w, h); };
    clap_window_t window{};
    window.api = CLAP_WINDOW_API_X11;
    window.x11 = host;
    ASSERT_TRUE(gui->set_parent(plugin, &window));
    ASSERT_TRUE(gui->show(plugin));
    // A wrong size would be asked for by the first frame at the latest. The host window is
    // black until the editor draws over some of it.
    const auto drawn = [&] {
        const XWindow editor = screen.FirstChild(host);
        if (editor == 0 || !screen.Viewable(editor))
            return false;
        const WindowImage image = screen.Capture(editor);
        return std::any_of(image.pixels.begin(), image.pixels.end(), [](uint32_t pixel) { return pixel != 0; });
    };
    ASSERT_TRUE(WaitUntil(drawn, std::chrono::seconds(30), [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
        instance.RunTimers();
    })) << "the editor drew no frame";
    if (instance.RequestedWidth() != 0) {
        EXPECT_EQ(instance.RequestedWidth(), 1000u);
        EXPECT_EQ(instance.RequestedHeight(), 1060u);
    }
    ASSERT_TRUE(gui->get_size(plugin, &width, &height));
    EXPECT_EQ(width, 1000u);
    EXPECT_EQ(height, 1060u);

    gui->hide(plugin);
    gui->destroy(plugin);
    instance.onResizeRequest = nullptr;
    screen.DestroyWindow(host);
}

} // namespace
