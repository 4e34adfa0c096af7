/*
 * Opens a CLAP instance's embedded X11 editor in a new host window and drives it by ticks that the
 * test runs itself. The constructor checks X11 support, creates the host window at the size the
 * editor reports, parents and shows the editor, then takes the host's first child as the editor's
 * window. Close destroys the editor and the host window; the destructor calls it only while that
 * editor window is still known.
 */
#include "EditorSession.hpp"

#include "WaitUntil.hpp"

#include <stdexcept>
#include <thread>
#include <utility>

EditorSession::EditorSession(ClapInstance& instance_, X11Screen& screen_) : instance(instance_), screen(screen_)
{
    const clap_plugin_gui_t* gui = instance.Gui();
    const clap_plugin_t* plugin = &instance.Plugin();
    // The false asks for an embedded editor, not a floating one; any failure here throws before a
    // host window exists.
    if (gui == nullptr || !gui->is_api_supported(plugin, CLAP_WINDOW_API_X11, false)
        || !gui->create(plugin, CLAP_WINDOW_API_X11, false))
        throw std::runtime_error("the module offers no embedded X11 editor");
    uint32_t width = 0, height = 0;
    if (!gui->get_size(plugin, &width, &height))
        throw std::runtime_error("gui get_size failed");
    host = screen.CreateHostWindow(width, height);
    // The callback captures this, so Close clears it before the session goes away.
    instance.onResizeRequest = [this](uint32_t w, uint32_t h) { screen.Resize(host, w, h); };
    clap_window_t window{};
    window.api = CLAP_WINDOW_API_X11;
    window.x11 = host;
    if (!gui->set_parent(plugin, &window) || !gui->show(plugin))
        throw std::runtime_error("gui set_parent or show failed");
    editor = screen.FirstChild(host);
    if (editor == 0)
        throw std::runtime_error("the editor made no window in the host window");
}

EditorSession::~EditorSession()
{
    if (editor != 0)
        Close(true);
}

void EditorSession::Close(bool hideFirst)
{
    const clap_plugin_t* plugin = &instance.Plugin();
    if (hideFirst)
        instance.Gui()->hide(plugin);
    instance.Gui()->destroy(plugin);
    instance.onResizeRequest = nullptr;
    if (host != 0)
        screen.DestroyWindow(host);
    editor = 0;
}

void EditorSession::DestroyHostWindow()
{
    // Zeroing host keeps Close from destroying the same window a second time.
    screen.DestroyWindow(std::exchange(host, 0));
}

void EditorSession::Tick()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
    instance.RunTimers();
}

bool EditorSession::TickUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    return WaitUntil(done, limit, [this] { Tick(); });
}

void EditorSession::Click(WindowPoint at)
{
    ClickAt(screen, editor, at, [this] { Tick(); });
}

void EditorSession::Drag(WindowPoint from, WindowPoint to)
{
    DragAcross(screen, editor, from, to, [this] { Tick(); });
}

void EditorSession::PressAndMove(WindowPoint from, WindowPoint to)
{
    ::PressAndMove(screen, editor, from, to, [this] { Tick(); });
}
