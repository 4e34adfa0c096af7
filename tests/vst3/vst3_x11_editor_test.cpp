// The Linux VST3 bundle's editor opened the way a host opens it (a view attached to an X11
// window of a private X server, driven by the host run loop's timer) and used through XTest:
// a curve edit made while no block runs is in the next save, and the host's component handler
// hears once per edit that the state changed; theme sends are reported too; an editor closed in
// the middle of a fader drag ends the host's edit, and so does a host window unmapped in the
// middle of one (hovering afterwards changes nothing); one closed in the middle of a curve
// drag finishes the edit, also when the host terminated the plug-in first. At a content scale
// the editor has its size from the first question on, and its window shows the X server the
// kit's class. A focus request that the server refuses stays out of the host's X error handler.
// A theme file with bytes outside ASCII, loaded through the kit's X11 dialog, reaches the save
// and a restored instance's editor byte for byte.
#include "Check.hpp"
#include "ComponentHandler.hpp"
#include "EditorColours.hpp"
#include "FileDialogWindows.hpp"
#include "HostApplication.hpp"
#include "HostErrorHandler.hpp"
#include "MemoryStream.hpp"
#include "PlugFrame.hpp"
#include "PointerGestures.hpp"
#include "StateText.hpp"
#include "ThemePanelPoints.hpp"
#include "Vst3Module.hpp"
#include "Vst3Plugin.hpp"
#include "WindowTestSetting.hpp"
#include "WindowQueryHook.hpp"
#include "X11Screen.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int32_t kBlockFrames = 480;

std::string SavedStateText(const Vst3Plugin& plugin, const std::string& key)
{
    MemoryStream saved;
    REQUIRE(plugin.SaveState(saved) == V3_OK);
    const std::vector<char>& bytes = saved.Bytes();
    const std::string field = std::string(1, '\0') + key + '\0';
    const auto at = std::search(bytes.begin(), bytes.end(), field.begin(), field.end());
    REQUIRE(at != bytes.end());
    const auto text = at + static_cast<std::ptrdiff_t>(field.size());
    return std::string(text, std::find(text, bytes.end(), '\0'));
}

// Whether some point of a "points" text bends its segment (a tension other than 0).
bool HasBentSegment(const std::string& points)
{
    const std::string key = "\"tension\":";
    for (auto at = points.find(key); at != std::string::npos; at = points.find(key, at + 1)) {
        if (std::strtod(points.c_str() + at + key.size(), nullptr) != 0.0)
            return true;
    }
    return false;
}

std::string SizeText(long width, long height)
{
    return std::to_string(width) + " x " + std::to_string(height);
}

std::string SizeText(const v3_view_rect& rect)
{
    return SizeText(rect.right - rect.left, rect.bottom - rect.top);
}

// One open editor: the controller's view in a host window, ticked by the run loop's timer.
// As a host opens it: the content scale first when the host has one (0 = never told), then a
// host window of the size the view answers, then the view attached to that window.
class OpenEditor {
public:
    OpenEditor(const Vst3Plugin& plugin, X11Screen& screen_, float contentScale = 0.0f) : screen(screen_)
    {
        view = v3_cpp_obj(plugin.Controller())->create_view(plugin.Controller(), "editor");
        REQUIRE(view != nullptr);
        REQUIRE(v3_cpp_obj(view)->set_frame(view, frame.Handle()) == V3_OK);
        if (contentScale > 0.0f) {
            v3_plugin_view_content_scale** scale = nullptr;
            REQUIRE(v3_cpp_obj_query_interface(view, v3_plugin_view_content_scale_iid, &scale) == V3_OK);
            CHECK(v3_cpp_obj(scale)->set_content_scale_factor(scale, contentScale) == V3_OK);
            v3_cpp_obj_unref(scale);
        }
        sizeBeforeAttached = Size();
        host = screen.CreateHostWindow(static_cast<unsigned>(sizeBeforeAttached.right),
                                       static_cast<unsigned>(sizeBeforeAttached.bottom));
        REQUIRE(v3_cpp_obj(view)->attached(view, reinterpret_cast<void*>(host), V3_VIEW_PLATFORM_TYPE_X11) == V3_OK);
        editor = screen.FirstChild(host);
        REQUIRE(editor != 0);
    }
    ~OpenEditor()
    {
        v3_cpp_obj(view)->removed(view);
        v3_cpp_obj_unref(view);
        screen.DestroyWindow(host);
    }
    OpenEditor(const OpenEditor&) = delete;
    OpenEditor& operator=(const OpenEditor&) = delete;

    XWindow Window() const { return editor; }
    XWindow HostWindow() const { return host; }
    // What the view answers to get_size now, and what it answered before it was attached.
    v3_view_rect Size() const
    {
        v3_view_rect rect{};
        CHECK(v3_cpp_obj(view)->get_size(view, &rect) == V3_OK);
        return rect;
    }
    const v3_view_rect& SizeBeforeAttached() const { return sizeBeforeAttached; }
    // Every size the view asked the host for.
    const std::vector<v3_view_rect>& ResizeRequests() const { return frame.Requests(); }

    v3_result Focus(bool state) { return v3_cpp_obj(view)->on_focus(view, state); }

    void Tick()
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
        frame.RunTimers();
    }
    bool TickUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(30))
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < end)
            Tick();
        return done();
    }
    EditorTicks Ticks() { return std::bind_front(&OpenEditor::TickUntil, this); }
    // Ticks until the editor's window shows the colour at the point.
    bool Shows(WindowPoint at, uint32_t colour)
    {
        return TickUntil([&] { return screen.Viewable(editor) && screen.Capture(editor).At(at.x, at.y) == colour; });
    }
    bool ShowsHeader() { return Shows({5, 5}, kHeaderColour); }
    void Click(WindowPoint at) { ClickAt(screen, editor, at, [this] { Tick(); }); }
    void Drag(WindowPoint from, WindowPoint to) { DragAcross(screen, editor, from, to, [this] { Tick(); }); }
    void PressAndMove(WindowPoint from, WindowPoint to) { ::PressAndMove(screen, editor, from, to, [this] { Tick(); }); }

private:
    X11Screen& screen;
    PlugFrame frame;
    v3_plugin_view** view = nullptr;
    v3_view_rect sizeBeforeAttached{};
    XWindow host = 0;
    XWindow editor = 0;
};

// One plug-in made with our host context, whose edits the host's component handler hears.
struct HandledPlugin {
    explicit HandledPlugin(const std::string& path) : module(path), plugin(module, application.Context())
    {
        v3_cpp_obj(plugin.Controller())->set_component_handler(plugin.Controller(), handler.Handle());
    }

    Vst3Module module;
    HostApplication application;
    Vst3Plugin plugin;
    ComponentHandler handler;
};

struct ScaleCase {
    float contentScale;  // 0 = the host never tells one
    long width, height;  // the editor's size in pixels
};

// A host sizes its window from get_size before it attaches the view and again after; the
// view must answer the size the editor is going to have from the first question on, the
// editor's window must be that size on the X server and drawn at that scale, and the host is
// asked for a new size at most once.
void OpensAtItsSizeAtTheContentScale(const std::string& path, const ScaleCase& c)
{
    check::Scope scope("content scale " + std::to_string(c.contentScale));
    Vst3Module module(path);
    HostApplication application;
    Vst3Plugin plugin(module, application.Context());
    X11Screen screen;
    OpenEditor editor(plugin, screen, c.contentScale);
    const std::string size = SizeText(c.width, c.height);
    CHECK_EQ(SizeText(editor.SizeBeforeAttached()), size);
    CHECK_EQ(SizeText(editor.Size()), size);
    const auto [width, height] = screen.Size(editor.Window());
    CHECK_EQ(SizeText(width, height), size);

    // Drawn at the scale: the header reaches the right edge, the main panel the bottom.
    const double scale = c.contentScale > 0.0f ? c.contentScale : 1.0;
    const auto drawnAtScale = [&] {
        const auto [w, h] = screen.Size(editor.Window());
        if (!screen.Viewable(editor.Window()) || SizeText(w, h) != size)
            return false;
        const WindowImage image = screen.Capture(editor.Window());
        return image.At(w - 5, 5) == kHeaderColour
            && image.At(static_cast<int>(250 * scale), static_cast<int>(515 * scale)) == kPanelColour;
    };
    CHECK(editor.TickUntil(drawnAtScale));
    CHECK_EQ(SizeText(editor.Size()), size);
    CHECK(editor.ResizeRequests().size() <= 1);
    for (const v3_view_rect& asked : editor.ResizeRequests())
        CHECK_EQ(SizeText(asked), size);
    CHECK_EQ(screen.WindowClass(editor.Window()), "DISTRHO-skorvel lite");
}

void EditsReachTheSavedStateAndTheHost(const std::string& path)
{
    HandledPlugin handled(path);
    Vst3Plugin& plugin = handled.plugin;
    const ComponentHandler& handler = handled.handler;

    // 300 ms of audio, then the host stops calling process, as with a stopped transport.
    REQUIRE(plugin.Start(48000.0, kBlockFrames));
    std::vector<float> silence(kBlockFrames);
    const float* in[2] = {silence.data(), silence.data()};
    std::vector<float> left(kBlockFrames), right(kBlockFrames);
    float* out[2] = {left.data(), right.data()};
    for (int block = 0; block < 30; ++block)
        REQUIRE(plugin.Process(in, out, kBlockFrames) == V3_OK);
    const std::string before = SavedStateText(plugin, "points");
    CHECK(before.rfind("{\"version\":0,", 0) == 0);

    X11Screen screen;
    OpenEditor editor(plugin, screen);
    REQUIRE(editor.ShowsHeader());
    const int marksBefore = handler.DirtyMarks();

    // The first segment's tension handle, at the middle of the segment from (-1, -1) to the
    // middle point: window (155, 395).
    editor.Drag({155, 395}, {155, 335});
    const std::string edited = SavedStateText(plugin, "points");
    CHECK(edited.rfind("{\"version\":0,", 0) != 0);
    CHECK(HasBentSegment(edited));
    CHECK_EQ(handler.DirtyMarks(), marksBefore + 1);

    editor.Click({435, 35});  // "themes" opens the theme panel
    const int marksBeforeTheme = handler.DirtyMarks();
    editor.Drag({250, 125}, {250, 160});  // by its title strip: each step sends the theme
    CHECK(handler.DirtyMarks() > marksBeforeTheme);
    CHECK(!SavedStateText(plugin, "theme").empty());
}

// The top right end of the default curve, locked in x, dragged 70 of the square's 380 pixels
// down (curve y 0.6315789); symmetry takes the other end up with it.
constexpr WindowPoint kCurveRightEnd{440, 110};
constexpr WindowPoint kCurveDraggedTo{440, 180};

bool HoldsTheCurveDrag(const std::string& points)
{
    return points.find(R"("pos":{"x":1,"y":0.6315789})") != std::string::npos;
}

bool HasVersionZero(const std::string& points)
{
    return points.rfind("{\"version\":0,", 0) == 0;
}

// The editor has the user's curve point held, and the plug-in the drag steps, while the host runs
// no blocks (a stopped transport).
void HoldCurvePoint(OpenEditor& editor, const Vst3Plugin& plugin)
{
    REQUIRE(editor.ShowsHeader());
    editor.PressAndMove(kCurveRightEnd, kCurveDraggedTo);
    REQUIRE(editor.TickUntil([&] { return HoldsTheCurveDrag(SavedStateText(plugin, "points")); }));
    REQUIRE(HasVersionZero(SavedStateText(plugin, "points")));
}

// A host may close the editor while the user still holds a curve point: the edit is finished
// with a version of its own, so that the save brings it into a fresh instance and an earlier
// save restored afterwards brings the earlier curve back.
void ClosedDuringACurveDragFinishesTheEdit(const std::string& path)
{
    HandledPlugin handled(path);
    Vst3Plugin& plugin = handled.plugin;
    REQUIRE(plugin.Start(48000.0, kBlockFrames));
    MemoryStream earlier;
    REQUIRE(plugin.SaveState(earlier) == V3_OK);

    X11Screen screen;
    int marksBefore = 0;
    {
        OpenEditor editor(plugin, screen);
        HoldCurvePoint(editor, plugin);
        marksBefore = handled.handler.DirtyMarks();
    }
    screen.Button(1, false);

    CHECK_EQ(handled.handler.DirtyMarks(), marksBefore + 1);
    MemoryStream saved;
    REQUIRE(plugin.SaveState(saved) == V3_OK);
    const std::string finished = SavedStateText(plugin, "points");
    CHECK(!HasVersionZero(finished));
    CHECK(HoldsTheCurveDrag(finished));

    Vst3Plugin fresh(handled.module, handled.application.Context());
    MemoryStream savedAgain({}, saved.Bytes());
    REQUIRE(fresh.LoadState(savedAgain) == V3_OK);
    CHECK_EQ(SavedStateText(fresh, "points"), finished);

    MemoryStream earlierAgain({}, earlier.Bytes());
    REQUIRE(plugin.LoadState(earlierAgain) == V3_OK);
    CHECK_EQ(SavedStateText(plugin, "points"), StateTextOf(earlier.Bytes(), "points"));
}

// A host may terminate the plug-in while its editor is open and the user holds a curve point,
// and remove the view only later: the editor goes on ticking and taking input, and finishes the
// edit as the view goes, without the plug-in it reached directly.
void PluginTerminatedDuringACurveDragBeforeTheViewGoes(const std::string& path)
{
    HandledPlugin handled(path);
    REQUIRE(handled.plugin.Start(48000.0, kBlockFrames));
    X11Screen screen;
    {
        OpenEditor editor(handled.plugin, screen);
        HoldCurvePoint(editor, handled.plugin);
        handled.plugin.Terminate();
        editor.Tick();
        screen.MoveTo(editor.Window(), 440, 250);
        editor.Tick();
    }
    screen.Button(1, false);
    CHECK(handled.plugin.Close());
}

// A host may close the editor while the user still holds a fader.
void ClosedDuringAFaderDragEndsTheEdit(const std::string& path)
{
    HandledPlugin handled(path);
    const v3_param_id out = handled.plugin.ParamId("out");

    X11Screen screen;
    {
        OpenEditor editor(handled.plugin, screen);
        REQUIRE(editor.ShowsHeader());
        editor.PressAndMove({466, 300}, {466, 250});
        REQUIRE(editor.TickUntil([&] { return handled.handler.Edits().size() >= 2; }));
    }
    screen.Button(1, false);

    using Edit = ComponentHandler::Edit;
    const std::vector<Edit>& edits = handled.handler.Edits();
    REQUIRE(edits.size() >= 3);
    CHECK(edits.front().kind == Edit::kBegin);
    CHECK(edits.back().kind == Edit::kEnd);
    for (std::size_t i = 0; i < edits.size(); ++i) {
        CHECK_EQ(edits[i].id, out);
        CHECK(edits[i].kind == Edit::kPerform || i == 0 || i + 1 == edits.size());
    }
}

// Ardour calls onFocus(true) when a key reaches the editor's window, and the window manager may
// unmap that window between the kit's question whether it is viewable and its focus request,
// which the server then refuses. The process's one X error handler is the host's, and GTK's
// ends the host: it must hear nothing of the editor's requests, while the host's own errors
// still reach it, even one that arrives in the middle of the editor's request.
void RefusedFocusStaysOutOfTheHostsErrorHandler(const std::string& path)
{
    const HostErrorHandler hostHandler;
    Vst3Module module(path);
    HostApplication application;
    Vst3Plugin plugin(module, application.Context());
    X11Screen screen;
    OpenEditor editor(plugin, screen);
    REQUIRE(editor.ShowsHeader());

    bool unmapped = false;
    AfterNextWindowQuery(editor.Window(), [&] {
        screen.Unmap(editor.HostWindow());
        screen.Focus(editor.HostWindow());
        unmapped = true;
    });
    CHECK(editor.Focus(true) == V3_OK);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    editor.TickUntil([&] { return std::chrono::steady_clock::now() > end; });

    REQUIRE(unmapped);
    const std::vector<HeardXError>& heard = hostHandler.Heard();
    for (const HeardXError& error : heard) {
        const check::Scope scope("X error " + std::to_string(error.errorCode) + " of request "
                                 + std::to_string(error.requestCode));
        CHECK(error.connection == screen.Connection());
    }
    CHECK_EQ(heard.size(), 1u);
    CHECK(hostHandler.Installed());
}

// The host's edits of one parameter: each begin closed by one end before the next begin, and
// values only inside an edit. Gives the value each edit ended with.
std::vector<double> ClosedEdits(const std::vector<ComponentHandler::Edit>& edits, v3_param_id id)
{
    using Edit = ComponentHandler::Edit;
    std::vector<double> endValues;
    bool open = false;
    double last = -1.0;
    for (const Edit& edit : edits) {
        if (edit.id != id)
            continue;
        if (edit.kind == Edit::kBegin) {
            CHECK(!open);
            open = true;
        } else if (edit.kind == Edit::kEnd) {
            CHECK(open);
            open = false;
            endValues.push_back(last);
        } else {
            CHECK(open);
            last = edit.normalised;
        }
    }
    CHECK(!open);
    return endValues;
}

// Ardour closes the editor by unmapping its window, with the view still attached. A fader held
// then ends its edit as a release would, with the value it had; once the window is back,
// hovering over the fader changes nothing and a click on the other fader gives one new edit.
void FaderDragCutShortByTheHostWindowEndsTheEdit(const std::string& path)
{
    HandledPlugin handled(path);
    const std::vector<ComponentHandler::Edit>& edits = handled.handler.Edits();
    const auto ended = [&] {
        return std::ranges::count(edits, ComponentHandler::Edit::kEnd, &ComponentHandler::Edit::kind);
    };
    X11Screen screen;
    {
        OpenEditor editor(handled.plugin, screen);
        REQUIRE(editor.ShowsHeader());
        editor.PressAndMove({466, 300}, {466, 250});
        screen.SetMapped(editor.HostWindow(), false);
        CHECK(editor.TickUntil([&] { return ended() == 1; }));
        screen.Button(1, false);
        screen.SetMapped(editor.HostWindow(), true);
        REQUIRE(editor.ShowsHeader());
        for (const int y : {350, 200, 420}) {
            screen.MoveTo(editor.Window(), 466, y);
            editor.Tick();
        }
        editor.Click({32, 300});
    }
    const std::vector<double> outEnds = ClosedEdits(edits, handled.plugin.ParamId("out"));
    REQUIRE(outEnds.size() == 1);
    CHECK(std::abs(outEnds[0] - (1.0 - 110.0 / 324.0)) < 1e-4);  // the track's height at y 250
    CHECK_EQ(ClosedEdits(edits, handled.plugin.ParamId("in")).size(), std::size_t{1});
}

// A text that a kit message carried, as its receiver reads it: each unit narrowed to a byte.
std::string AsReceived(const std::u16string& units)
{
    std::string bytes;
    for (const char16_t unit : units)
        bytes += static_cast<char>(unit);
    return bytes;
}

// A theme file may carry any bytes after its closing brace, and the theme panel sends the whole
// file as the theme text, in a message from the editor to the plug-in: the host's save holds the
// file byte for byte, a fresh instance restores it, and the message that hands the restored text
// to that instance's editor carries every byte too. The kit's dialog starts in the working
// folder, which main makes the test's own.
void ThemeWithBytesOutsideAsciiTravelsByteForByte(const std::string& path)
{
    const std::string text = std::string(R"({"subBackground":{"r":0,"g":0,"b":1,"a":1}})")
                             + "\n\xff\xfe tail of a Latin-1 editor: na\xefve \xff\n";
    std::ofstream(std::filesystem::current_path() / "bytes after the brace.json", std::ios::binary) << text;
    constexpr uint32_t kBlue = 0x0000FF;

    HandledPlugin handled(path);
    X11Screen screen;
    {
        OpenEditor editor(handled.plugin, screen);
        REQUIRE(editor.ShowsHeader());
        editor.Click(kThemesToggle);
        editor.Click(kLoadButton);
        const std::string dialog = AwaitDialog("Load Theme", editor.Ticks());
        REQUIRE(!dialog.empty());
        // The dialog lists the folder; a letter selects the one entry that starts with it.
        CHECK_EQ(SendKeys(dialog, {"key b", "key Return"}, editor.Ticks()), "");
        REQUIRE(editor.Shows(kPanelPoint, kBlue));
    }
    MemoryStream saved;
    REQUIRE(handled.plugin.SaveState(saved) == V3_OK);
    CHECK_EQ(StateTextOf(saved.Bytes(), "theme"), text);

    Vst3Plugin fresh(handled.module, handled.application.Context());
    MemoryStream savedAgain({}, saved.Bytes());
    REQUIRE(fresh.LoadState(savedAgain) == V3_OK);
    MemoryStream resaved;
    REQUIRE(fresh.SaveState(resaved) == V3_OK);
    CHECK(resaved.Bytes() == saved.Bytes());

    handled.application.KeepGoneMessages();
    {
        OpenEditor editor(fresh, screen);
        CHECK(editor.Shows(kPanelPoint, kBlue));
    }
    std::vector<std::string> themesSent;
    for (const GoneMessage& message : handled.application.TakeGoneMessages()) {
        const auto key = message.texts.find("key");
        if (message.id == "state-set" && key != message.texts.end() && key->second == u"theme")
            themesSent.push_back(AsReceived(message.texts.at("value")));
    }
    REQUIRE(themesSent.size() == 1);
    CHECK_EQ(themesSent[0], text);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <module binary inside the Linux skorvel.vst3 bundle>\n", argv[0]);
        return 2;
    }
    const std::string path = argv[1];
    const WindowTestSetting setting("skorvel-vst3-editor-test");
    // The kit's file dialog starts in the working folder. Without a session bus the kit's own X11
    // dialog answers, as on a desktop without the file chooser portal.
    std::filesystem::current_path(setting.Folder());
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1);
    const ScaleCase scales[] = {{0.0f, 500, 530}, {1.0f, 500, 530}, {1.5f, 750, 795}, {2.0f, 1000, 1060}};
    std::vector<check::Case> cases = {
        {"edits reach the saved state and the host", [&] { EditsReachTheSavedStateAndTheHost(path); }},
        {"closed during a fader drag ends the edit", [&] { ClosedDuringAFaderDragEndsTheEdit(path); }},
        {"closed during a curve drag finishes the edit", [&] { ClosedDuringACurveDragFinishesTheEdit(path); }},
        {"plug-in terminated during a curve drag before the view goes",
         [&] { PluginTerminatedDuringACurveDragBeforeTheViewGoes(path); }},
        {"a refused focus stays out of the host's error handler", [&] { RefusedFocusStaysOutOfTheHostsErrorHandler(path); }},
        {"a fader drag cut short by the host window ends the edit",
         [&] { FaderDragCutShortByTheHostWindowEndsTheEdit(path); }},
        {"a theme with bytes outside ASCII travels byte for byte",
         [&] { ThemeWithBytesOutsideAsciiTravelsByteForByte(path); }},
    };
    for (const ScaleCase& c : scales)
        cases.push_back({"opens at its size at the content scale", [&path, &c] { OpensAtItsSizeAtTheContentScale(path, c); }});
    return check::RunAll(cases);
}
