// The Windows module's editor as a host shows it: the view made by the edit controller,
// attached to a top-level window of ours, sized by the host's content scale, dragged with
// posted mouse messages until the host hears an edit gesture, then removed and released; a view
// removed while the fader is still held ends the host's edit; a drag that the window system cuts
// short ends as a release ends it; and opening and closing the editor costs no memory.
#include "Check.hpp"
#include "ComponentHandler.hpp"
#include "HostApplication.hpp"
#include "HostWindow.hpp"
#include "PlugFrame.hpp"
#include "ResidentMemory.hpp"
#include "Vst3Module.hpp"
#include "Vst3Plugin.hpp"

#include "travesty/view.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The editor's first tick, which applies the scale and asks the host for a size when it needs
// another, comes within a few timer periods; this is only the limit for a slow machine.
constexpr DWORD kFirstTickLimitMilliseconds = 30000;

// A settings folder of the test's own, so that no settings file changes the editor's scale.
std::filesystem::path SettingsBase()
{
    return std::filesystem::current_path() / "editor-settings";
}

// The first tick reads the settings file and makes its folder on the way: the sign that the
// tick, and any resize it asks for, has run.
bool FirstTickRan()
{
    return std::filesystem::exists(SettingsBase() / "quillmoth" / "skorvel_lite");
}

// The "in" fader's place in editor units: its centre line, top and height.
constexpr double kInFaderX = 32.0;
constexpr double kInFaderTop = 140.0;
constexpr double kInFaderHeight = 324.0;

// The module loaded with our host context, so that its editors can send messages, and one
// host window that every editor is attached to in turn (Wine takes seconds to take a window
// down without a window manager).
struct Host {
    explicit Host(const std::string& path) : module(path), window(1400, 1300)
    {
        v3_plugin_factory_3** factory3 = nullptr;
        v3_plugin_factory** factory = module.Factory();
        if (v3_cpp_obj_query_interface(factory, v3_plugin_factory_3_iid, &factory3) != V3_OK || factory3 == nullptr)
            throw std::runtime_error("the factory has no host context");
        const v3_result set = v3_cpp_obj(factory3)->set_host_context(factory3, application.Context());
        v3_cpp_obj_unref(factory3);
        if (set != V3_OK)
            throw std::runtime_error("the factory refused the host context");
    }

    HostApplication application;
    Vst3Module module;
    HostWindow window;
};

// One plug-in whose edits the host's component handler hears, and its controller's view in our
// frame, not yet attached.
struct HandledView {
    explicit HandledView(Host& host) : plugin(host.module)
    {
        v3_cpp_obj(plugin.Controller())->set_component_handler(plugin.Controller(), handler.Handle());
        view = v3_cpp_obj(plugin.Controller())->create_view(plugin.Controller(), "editor");
        REQUIRE(view != nullptr);
        CHECK(v3_cpp_obj(view)->set_frame(view, frame.Handle()) == V3_OK);
    }

    // Attaches the view to the host's window and waits for the editor's first tick; gives the
    // editor's window.
    HWND AttachUntilFirstTick(const Host& host)
    {
        std::filesystem::remove_all(SettingsBase());
        REQUIRE(v3_cpp_obj(view)->attached(view, host.window.Handle(), V3_VIEW_PLATFORM_TYPE_HWND) == V3_OK);
        const HWND editor = host.window.Child();
        REQUIRE(editor != nullptr);
        REQUIRE(HostWindow::PumpUntil(FirstTickRan, kFirstTickLimitMilliseconds));
        return editor;
    }

    Vst3Plugin plugin;
    ComponentHandler handler;
    PlugFrame frame;
    v3_plugin_view** view = nullptr;
};

void SetContentScale(v3_plugin_view** view, float factor)
{
    v3_plugin_view_content_scale** scale = nullptr;
    REQUIRE(v3_cpp_obj_query_interface(view, v3_plugin_view_content_scale_iid, &scale) == V3_OK && scale != nullptr);
    CHECK(v3_cpp_obj(scale)->set_content_scale_factor(scale, factor) == V3_OK);
    v3_cpp_obj_unref(scale);
}

std::string SizeText(long width, long height)
{
    return std::to_string(width) + " x " + std::to_string(height);
}

// What the view answers to get_size.
std::string ViewSize(v3_plugin_view** view)
{
    v3_view_rect rect{};
    CHECK(v3_cpp_obj(view)->get_size(view, &rect) == V3_OK);
    return SizeText(rect.right - rect.left, rect.bottom - rect.top);
}

// Presses the "in" fader at its middle and drags it to three quarters of its travel, with the
// editor laid out at `scale`; the host is to hear one gesture on "in" ending at 0.75.
void DragInFaderToThreeQuarters(HWND editor, double scale, const ComponentHandler& handler, v3_param_id in)
{
    const auto at = [scale](double x, double y) {
        return POINT{static_cast<LONG>(std::lround(x * scale)), static_cast<LONG>(std::lround(y * scale))};
    };
    const POINT drag[] = {
        at(kInFaderX, kInFaderTop + 0.5 * kInFaderHeight),
        at(kInFaderX, kInFaderTop + 0.4 * kInFaderHeight),
        at(kInFaderX, kInFaderTop + 0.25 * kInFaderHeight),
    };
    const std::size_t before = handler.Edits().size();
    HostWindow::Drag(editor, drag, 3);

    const auto& edits = handler.Edits();
    REQUIRE(edits.size() >= before + 3);
    using Edit = ComponentHandler::Edit;
    CHECK(edits[before].kind == Edit::kBegin);
    CHECK(edits.back().kind == Edit::kEnd);
    int performs = 0;
    for (std::size_t i = before; i < edits.size(); ++i) {
        CHECK_EQ(edits[i].id, in);
        performs += edits[i].kind == Edit::kPerform;
        CHECK(edits[i].kind != Edit::kBegin || i == before);
        CHECK(edits[i].kind != Edit::kEnd || i + 1 == edits.size());
    }
    // One value per motion step and one more at the release.
    CHECK_EQ(performs, 3);
    const Edit& last = edits[edits.size() - 2];
    REQUIRE(last.kind == Edit::kPerform);
    if (!CHECK(std::fabs(last.normalised - 0.75) < 2e-3))
        std::printf("    \"in\" ended at %.6f\n", last.normalised);
}

// ---------------------------------------------------------------------------------------------

struct ScaleCase {
    const char* name;
    float factor;       // the host's content scale; 0 = never told
    bool toldAfterOpen; // told once the editor has run its first ticks
    long width, height; // the editor's size in pixels
};

void OpensSizedDraggedAndClosed(Host& host, const ScaleCase& c)
{
    HandledView handled(host);
    Vst3Plugin& plugin = handled.plugin;
    const ComponentHandler& handler = handled.handler;
    const PlugFrame& frame = handled.frame;
    v3_plugin_view** view = handled.view;
    const v3_param_id in = plugin.ParamId("in");
    auto* v = v3_cpp_obj(view);
    CHECK(v->is_platform_type_supported(view, V3_VIEW_PLATFORM_TYPE_HWND) == V3_OK);
    if (c.factor > 0.0f && !c.toldAfterOpen)
        SetContentScale(view, c.factor);

    // A host sizes its window from get_size before it attaches the view and again after; the
    // answer is the editor's size from the first question on.
    const std::string size = SizeText(c.width, c.height);
    CHECK_EQ(ViewSize(view), size);
    const HostWindow& window = host.window;
    std::filesystem::remove_all(SettingsBase());
    REQUIRE(v->attached(view, window.Handle(), V3_VIEW_PLATFORM_TYPE_HWND) == V3_OK);
    CHECK_EQ(ViewSize(view), size);
    const HWND editor = window.Child();
    REQUIRE(editor != nullptr);
    const SIZE made = ClientSize(editor);
    CHECK_EQ(SizeText(made.cx, made.cy), size);

    REQUIRE(HostWindow::PumpUntil(FirstTickRan, kFirstTickLimitMilliseconds));
    if (c.toldAfterOpen)
        SetContentScale(view, c.factor);
    CHECK_EQ(ViewSize(view), size);
    CHECK(frame.Requests().size() <= 1);
    for (const v3_view_rect& asked : frame.Requests())
        CHECK_EQ(SizeText(asked.right - asked.left, asked.bottom - asked.top), size);
    CHECK(IsWindowVisible(editor));
    const SIZE client = ClientSize(editor);
    CHECK_EQ(SizeText(client.cx, client.cy), size);

    DragInFaderToThreeQuarters(editor, c.factor > 0.0f ? c.factor : 1.0, handler, in);

    CHECK(v->removed(view) == V3_OK);
    CHECK(window.Child() == nullptr);
    CHECK_EQ(v3_cpp_obj_unref(view), 0u);
    CHECK(plugin.Close());
    CHECK_EQ(host.application.MessagesAlive(), 0);
}

// A host may close the editor while the user still holds a fader.
void RemovedDuringAFaderDragEndsTheEdit(Host& host)
{
    HandledView handled(host);
    v3_plugin_view** view = handled.view;
    const v3_param_id in = handled.plugin.ParamId("in");
    const HWND editor = handled.AttachUntilFirstTick(host);

    const POINT drag[] = {{32, 302}, {32, 270}, {32, 240}};
    HostWindow::PressAndMove(editor, drag, 3);
    CHECK(v3_cpp_obj(view)->removed(view) == V3_OK);

    using Edit = ComponentHandler::Edit;
    const std::vector<Edit>& edits = handled.handler.Edits();
    REQUIRE(edits.size() >= 3);
    CHECK(edits.front().kind == Edit::kBegin);
    CHECK(edits.back().kind == Edit::kEnd);
    for (const Edit& edit : edits)
        CHECK_EQ(edit.id, in);
    CHECK_EQ(v3_cpp_obj_unref(view), 0u);
    CHECK(handled.plugin.Close());
    CHECK_EQ(host.application.MessagesAlive(), 0);
}

// ---------------------------------------------------------------------------------------------
// Drags that the window system cuts short: the capture taken, the window hidden, the button let
// go where the editor never hears it. The host must hear the edit end as a release ends it,
// at the value the drag had reached, and nothing after it but what the user does.

// A control with a drag that edits it, in editor pixels at scale 1.
struct DraggedControl {
    const char* title; // its parameter
    POINT drag[3];     // the press, then two moves
    POINT hover;       // away from the drag: a drag left open would follow the pointer there
};

const DraggedControl kDraggedControls[] = {
    {"in", {{32, 302}, {32, 270}, {32, 240}}, {32, 420}},
    {"drive", {{90, 88}, {90, 70}, {90, 50}}, {90, 250}},
};

// What takes the drag away from the editor. `last` is where the drag's last move was.
struct CutShort {
    const char* name;
    void (*cut)(HWND editor, HWND host, POINT last);
};

const CutShort kCutsShort[] = {
    // A child of the host's: Wine takes seconds to take a top-level window down.
    {"another window takes the capture",
     [](HWND, HWND host, POINT) {
         const HWND other =
             CreateWindowExA(0, "STATIC", "other", WS_CHILD, 0, 0, 20, 20, host, nullptr, GetModuleHandleA(nullptr), nullptr);
         SetCapture(other);
         HostWindow::Pump(60);
         ReleaseCapture();
         DestroyWindow(other);
     }},
    {"the system cancels the mode (WM_CANCELMODE)", [](HWND editor, HWND, POINT) {
         SendMessageA(editor, WM_CANCELMODE, 0, 0);
     }},
    // Wine makes up a move when the window shows again, with the button up.
    {"the host hides its window, the release is lost, the window shows again",
     [](HWND, HWND host, POINT) {
         ShowWindow(host, SW_HIDE);
         HostWindow::Pump(60);
         ShowWindow(host, SW_SHOW);
         HostWindow::Pump(60);
     }},
    {"the host hides the editor's window and shows it again",
     [](HWND editor, HWND, POINT) {
         ShowWindow(editor, SW_HIDE);
         HostWindow::Pump(60);
         ShowWindow(editor, SW_SHOW);
         HostWindow::Pump(60);
     }},
    {"a move there shows the button up", [](HWND editor, HWND, POINT last) {
         HostWindow::Hover(editor, last);
     }},
    // On the header's title, where no control is; its own release never comes either.
    {"a press elsewhere comes without the release before it", [](HWND editor, HWND, POINT) {
         const POINT title{250, 30};
         HostWindow::PressAndMove(editor, &title, 1);
     }},
};

// Longer than two releases may lie apart to make a double click, which resets a control.
constexpr DWORD kPastDoubleClickMilliseconds = 300;

// The kinds of the host's edits as letters: B(egin), P(erform), E(nd).
std::string EditKinds(const std::vector<ComponentHandler::Edit>& edits)
{
    std::string kinds;
    for (const ComponentHandler::Edit& edit : edits)
        kinds += "BPE"[edit.kind];
    return kinds;
}

void DragCutShortEndsThere(Host& host, const DraggedControl& control, const CutShort& way)
{
    HandledView handled(host);
    v3_plugin_view** view = handled.view;
    const v3_param_id id = handled.plugin.ParamId(control.title);
    const HWND editor = handled.AttachUntilFirstTick(host);

    HostWindow::PressAndMove(editor, control.drag, 3);
    way.cut(editor, host.window.Handle(), control.drag[2]);
    HostWindow::Pump(kPastDoubleClickMilliseconds);
    HostWindow::Hover(editor, control.hover);
    HostWindow::Drag(editor, control.drag, 1);

    // The drag: its begin and a value per move; the cut: the last value again and the end;
    // the hover: nothing; the click: a gesture of its own that leaves the value where it was.
    using Edit = ComponentHandler::Edit;
    const std::vector<Edit>& edits = handled.handler.Edits();
    CHECK_EQ(EditKinds(edits), std::string("BPPPEBPE"));
    REQUIRE(edits.size() >= 3);
    const double reached = edits[2].normalised;
    for (std::size_t i = 0; i < edits.size(); ++i) {
        CHECK_EQ(edits[i].id, id);
        if (i > 2 && edits[i].kind == Edit::kPerform && !CHECK(edits[i].normalised == reached))
            std::printf("    edit %zu: %.6f after the drag reached %.6f\n", i, edits[i].normalised, reached);
    }

    const std::size_t beforeRemoval = edits.size();
    CHECK(v3_cpp_obj(view)->removed(view) == V3_OK);
    CHECK_EQ(edits.size(), beforeRemoval);
    CHECK_EQ(v3_cpp_obj_unref(view), 0u);
    CHECK(handled.plugin.Close());
}

// ---------------------------------------------------------------------------------------------

// Every editor open gives back at its close what it took: the working set after many opens and
// closes of one plug-in's editor stays within a few MB of its size after the first. (An OpenGL
// context left behind by each open cost some MB under Wine.)
void OpensAndClosesWithoutGrowing(Host& host)
{
    constexpr int kOpens = 50;
    constexpr double kAllowedGrowthMegabytes = 8.0;
    Vst3Plugin plugin(host.module);
    PlugFrame frame;
    std::size_t afterFirst = 0;
    for (int open = 0; open < kOpens; ++open) {
        v3_plugin_view** view = v3_cpp_obj(plugin.Controller())->create_view(plugin.Controller(), "editor");
        REQUIRE(view != nullptr);
        CHECK(v3_cpp_obj(view)->set_frame(view, frame.Handle()) == V3_OK);
        REQUIRE(v3_cpp_obj(view)->attached(view, host.window.Handle(), V3_VIEW_PLATFORM_TYPE_HWND) == V3_OK);
        HostWindow::Pump(20);
        CHECK(v3_cpp_obj(view)->removed(view) == V3_OK);
        REQUIRE(v3_cpp_obj_unref(view) == 0u);
        HostWindow::Pump(0);
        if (open == 0)
            afterFirst = ResidentBytes();
    }
    const double growth = (static_cast<double>(ResidentBytes()) - static_cast<double>(afterFirst)) / (1024.0 * 1024.0);
    if (!CHECK(growth < kAllowedGrowthMegabytes))
        std::printf("    the working set grew by %.1f MB over %d opens\n", growth, kOpens - 1);
    CHECK(plugin.Close());
    CHECK_EQ(host.application.MessagesAlive(), 0);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <module binary inside the skorvel.vst3 bundle>\n", argv[0]);
        return 2;
    }
    _putenv_s("APPDATA", SettingsBase().string().c_str());

    const ScaleCase scales[] = {
        {"editor opened, sized, dragged and closed at the host's default scale", 0.0f, false, 500, 530},
        {"... at a content scale of 1.5 given before it opens", 1.5f, false, 750, 795},
        {"... at a content scale of 2 given before it opens", 2.0f, false, 1000, 1060},
        // A factor that arrives later lays the widgets out anew but keeps the window's size.
        {"... at a content scale of 1.5 given once it is open", 1.5f, true, 500, 530},
    };
    try {
        Host host(argv[1]);
        std::vector<check::Case> cases;
        for (const ScaleCase& c : scales)
            cases.push_back({c.name, [&host, &c] { OpensSizedDraggedAndClosed(host, c); }});
        cases.push_back({"editor removed during a fader drag", [&host] { RemovedDuringAFaderDragEndsTheEdit(host); }});
        std::vector<std::string> cutNames;
        cutNames.reserve(std::size(kDraggedControls) * std::size(kCutsShort));
        for (const DraggedControl& control : kDraggedControls)
            for (const CutShort& way : kCutsShort) {
                cutNames.push_back(std::string("drag on \"") + control.title + "\" cut short: " + way.name);
                cases.push_back({cutNames.back().c_str(),
                                 [&host, &control, &way] { DragCutShortEndsThere(host, control, way); }});
            }
        cases.push_back({"editor opened and closed fifty times", [&host] { OpensAndClosesWithoutGrowing(host); }});
        return check::RunAll(cases);
    } catch (const std::exception& e) {
        std::printf("stopped by an error: %s\n", e.what());
        return 1;
    }
}
