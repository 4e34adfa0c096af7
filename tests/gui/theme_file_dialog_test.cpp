// Theme files through the kit's real file dialogs, as a user meets them in the CLAP editor:
// the desktop's file chooser portal when the session bus can start it, and the kit's own X11
// dialog when there is no session bus or the bus cannot start the portal. CTest runs each
// suite in its setting (see tests/CMakeLists.txt); the dialogs are found, typed into and
// confirmed through xdotool.
#include "ClapHost.hpp"
#include "EditorColours.hpp"
#include "EditorSession.hpp"
#include "FileDialogWindows.hpp"
#include "KitStream.hpp"
#include "SmallFilesystem.hpp"
#include "ThemePanelPoints.hpp"
#include "WaitUntil.hpp"
#include "Watchdog.hpp"
#include "WindowTestEnvironment.hpp"
#include "X11Screen.hpp"

#include "Json.hpp"
#include "Theme.hpp"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// The id of a shown window that the portal holds above its dialog (its question whether to
// replace a file), empty when there is none.
std::string ShownQuestionOf(const std::string& dialog)
{
    std::array<char, 32> transientFor{};  // as xprop names the window the question belongs to
    std::snprintf(transientFor.data(), transientFor.size(), "# 0x%lx\n", std::stoul(dialog));
    const std::string ids = CommandOutput("xdotool search --onlyvisible --class '^xdg-desktop-portal-gtk$' 2>/dev/null");
    for (size_t at = 0, end; (end = ids.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string id = ids.substr(at, end - at);
        const std::string property = CommandOutput("xprop -id " + id + " WM_TRANSIENT_FOR 2>/dev/null");
        if (property.find(transientFor.data()) != std::string::npos)
            return id;
    }
    return {};
}

// The portal's GTK dialog as it looks here (GTK's default theme); Return answers it only once it
// shows it would take the answer, and keys typed while it is still building an entry are lost.
constexpr uint32_t kGtkFocusRing = 0x3584E4;

// The location entry has been drawn with the focus: its ring crosses the top of the dialog.
bool ShowsFocusedLocationEntry(const WindowImage& dialog)
{
    for (int y = 0; y < 45; ++y) {
        if (dialog.At(dialog.width / 2, y) == kGtkFocusRing)
            return true;
    }
    return false;
}

// The accept button in the bottom right corner draws its label dark once GTK has found the
// typed file, and grey before.
bool ShowsAcceptButtonEnabled(const WindowImage& dialog)
{
    for (int y = dialog.height - 40; y < dialog.height - 10; ++y) {
        for (int x = dialog.width - 80; x < dialog.width - 10; ++x) {
            const uint32_t p = dialog.At(x, y);
            if (std::max({p >> 16, (p >> 8) & 0xFF, p & 0xFF}) < 0x60)
                return true;
        }
    }
    return false;
}

// The compact text of the default theme with one colour replaced by a theme text's.
std::string DefaultThemeWith(const std::string& text)
{
    Theme theme;
    ThemeExport stored(theme);
    EXPECT_FALSE(json::Read(stored, text));
    theme = stored;
    return json::Write(ThemeExport(theme));
}

// Whether a file in a folder has been closed after writing since the object was made.
class FileWrites {
public:
    explicit FileWrites(const fs::path& folder) : inotify(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (inotify < 0 || inotify_add_watch(inotify, folder.c_str(), IN_CLOSE_WRITE) < 0)
            throw std::runtime_error("inotify on " + folder.string() + " failed");
    }
    ~FileWrites() { close(inotify); }
    FileWrites(const FileWrites&) = delete;
    FileWrites& operator=(const FileWrites&) = delete;

    bool Closed() const
    {
        alignas(inotify_event) char events[4096];
        if (read(inotify, events, sizeof events) > 0)
            seen = true;
        return seen;
    }

private:
    const int inotify;
    mutable bool seen = false;
};

// The kit starts its dialogs in the working folder: the test's own folder, beside its
// settings folder.
class DialogEnvironment : public WindowTestEnvironment {
public:
    DialogEnvironment() : WindowTestEnvironment("skorvel-theme-dialog-test") {}
    void SetUp() override
    {
        WindowTestEnvironment::SetUp();
        previous = fs::current_path();
        fs::current_path(Folder());
    }
    void TearDown() override
    {
        fs::current_path(previous);
        WindowTestEnvironment::TearDown();
    }

private:
    fs::path previous;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new DialogEnvironment);

// Where the dialogs start.
fs::path StartFolder()
{
    return fs::current_path();
}

class ThemeFileDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(instance.Activate(48000.0));
        editor = std::make_unique<EditorSession>(instance, screen);
        ASSERT_TRUE(editor->TickUntil([&] { return Shows(kPanelPoint, kPanelColour); }));
        editor->Click(kThemesToggle);
    }

    bool Shows(WindowPoint at, uint32_t colour)
    {
        return screen.Viewable(editor->EditorWindow())
            && screen.Capture(editor->EditorWindow()).At(at.x, at.y) == colour;
    }

    std::string SavedThemeState()
    {
        KitTexts texts = SplitKitStream(SavedState(instance));
        return StateText(texts, "theme");
    }

    void RestoreTheme(const std::string& text)
    {
        KitTexts texts = SplitKitStream(SavedState(instance));
        StateText(texts, "theme") = text;
        ASSERT_TRUE(instance.LoadState(JoinKitStream(texts)));
    }

    EditorTicks Ticks() { return std::bind_front(&EditorSession::TickUntil, editor.get()); }

    std::string AwaitDialog(const std::string& title) { return ::AwaitDialog(title, Ticks()); }

    bool AwaitDialogClosed(const std::string& title)
    {
        return editor->TickUntil([&] { return ShownDialog(title).empty(); }, kDialogLimit);
    }

    void SendKeys(const std::string& window, std::initializer_list<std::string> commands)
    {
        const std::string failure = ::SendKeys(window, commands, Ticks());
        ASSERT_TRUE(failure.empty()) << failure;
    }

    bool AwaitDialogShows(const std::string& window, bool (*look)(const WindowImage&))
    {
        const XWindow id = std::stoul(window);
        return editor->TickUntil([&] { return screen.Viewable(id) && look(screen.Capture(id)); }, kDialogLimit);
    }

    ::testing::AssertionResult AwaitFile(const fs::path& path, const std::string& text)
    {
        if (editor->TickUntil([&] { return fs::exists(path) && ReadFile(path) == text; }, kDialogLimit))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << path << (fs::exists(path) ? " holds another text" : " is missing")
                                             << " after " << kDialogLimit.count() << " s";
    }

    ClapModule module{SKORVEL_CLAP_PATH};
    ClapInstance instance{module, kPluginId};
    X11Screen screen;
    std::unique_ptr<EditorSession> editor;
};

class PortalFileDialog : public ThemeFileDialogTest {
protected:
    // The bus starts the portal in the bus's own environment, which lacks the test's display.
    static void SetUpTestSuite() { ASSERT_EQ(std::system("dbus-update-activation-environment DISPLAY"), 0); }
};

using X11FileDialog = ThemeFileDialogTest;

bool PortalRunning()
{
    return CommandOutput("dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "
                         "org.freedesktop.DBus.NameHasOwner string:org.freedesktop.portal.Desktop 2>/dev/null")
               .find("boolean true")
        != std::string::npos;
}

// Runs first in its process: the portal is installed but not yet running when the first
// click asks for it.
TEST_F(PortalFileDialog, FirstSaveClickProposesThemeJsonAndATypedPathGetsTheTheme)
{
    ASSERT_FALSE(PortalRunning()) << "the portal should start with the first dialog";
    const std::string red = R"({"subBackground":{"r":1,"g":0,"b":0,"a":1}})";
    RestoreTheme(red);
    ASSERT_TRUE(editor->TickUntil([&] { return Shows(kPanelPoint, 0xFF0000); }));
    const std::string expected = DefaultThemeWith(red);

    // Return at once takes the proposed name in the preset start folder.
    editor->Click(kSaveButton);
    const std::string first = AwaitDialog("Save Theme");
    ASSERT_FALSE(first.empty()) << "the first click opened no portal dialog";
    ASSERT_NO_FATAL_FAILURE(SendKeys(first, {"key Return"}));
    EXPECT_TRUE(AwaitFile(StartFolder() / "theme.json", expected));
    // Else the next click could find this dialog still shown and answer it.
    ASSERT_TRUE(AwaitDialogClosed("Save Theme")) << "the answered dialog stays open";

    const fs::path typed = StartFolder() / "typed" / "mine";
    fs::create_directories(typed.parent_path());
    editor->Click(kSaveButton);
    const std::string second = AwaitDialog("Save Theme");
    ASSERT_FALSE(second.empty()) << "the second click opened no dialog";
    ASSERT_NO_FATAL_FAILURE(SendKeys(second, {"key ctrl+a", "type --delay 20 '" + typed.string() + "'", "key Return"}));
    EXPECT_TRUE(AwaitFile(typed, expected)) << "a name without an extension is saved as typed";
}

// The portal's dialogs go with the kit's: a replaced or closed one can no longer answer.
TEST_F(PortalFileDialog, SecondClickReplacesTheOpenDialogAndClosingTheEditorClosesIt)
{
    editor->Click(kLoadButton);
    const std::string first = AwaitDialog("Load Theme");
    ASSERT_FALSE(first.empty()) << "the load click opened no dialog";
    // Without a window manager the dialog opens over the editor; the click must reach the editor.
    ASSERT_EQ(std::system(("xdotool windowmove --sync " + first + " 600 600").c_str()), 0);
    editor->Click(kSaveButton);
    ASSERT_FALSE(AwaitDialog("Save Theme").empty()) << "the save click opened no dialog";
    EXPECT_TRUE(AwaitDialogClosed("Load Theme")) << "the replaced dialog stays open";

    editor.reset();
    EXPECT_TRUE(WaitUntil([] { return ShownDialog("Save Theme").empty(); }, kDialogLimit,
                          [] { std::this_thread::sleep_for(50ms); }))
        << "the dialog stays open after the editor closed";
}

TEST_F(PortalFileDialog, LoadedThemeShowsAndIsSentAsItsText)
{
    const fs::path file = StartFolder() / "green theme.json";
    const std::string text = "{ \"subBackground\" : { \"g\": 1, \"r\": 0, \"b\": 0, \"a\": 1 } }\n";
    WriteFile(file, text);

    editor->Click(kLoadButton);
    const std::string dialog = AwaitDialog("Load Theme");
    ASSERT_FALSE(dialog.empty()) << "the load click opened no portal dialog";
    // The location entry takes a whole path.
    ASSERT_NO_FATAL_FAILURE(SendKeys(dialog, {"key ctrl+l"}));
    ASSERT_TRUE(AwaitDialogShows(dialog, ShowsFocusedLocationEntry)) << "the location entry did not show";
    ASSERT_NO_FATAL_FAILURE(SendKeys(dialog, {"type --delay 20 '" + file.string() + "'"}));
    ASSERT_TRUE(AwaitDialogShows(dialog, ShowsAcceptButtonEnabled))
        << "the dialog did not take the typed path: its Open button stays disabled";
    ASSERT_NO_FATAL_FAILURE(SendKeys(dialog, {"key Return"}));
    EXPECT_TRUE(editor->TickUntil([&] { return Shows(kPanelPoint, 0x00FF00); }, kDialogLimit));
    EXPECT_EQ(SavedThemeState(), text);
}

// A save through the desktop's dialog over a good theme on a full file system: a tmpfs that the
// test fills up, seen by the portal too, since both run in the same private mount namespace.
TEST_F(PortalFileDialog, SaveOverAThemeOnAFullFilesystemKeepsItAsItWas)
{
    if (std::getenv("SKORVEL_PRIVATE_MOUNTS") == nullptr)
        GTEST_SKIP() << "mounting a small file system needs a mount namespace of its own (root), which "
                        "private-mounts.sh could not make";
    const fs::path start = StartFolder();
    const fs::path folder = start / "full";
    const fs::path file = folder / "theme.json";
    const std::string good = R"({"subBackground":{"r":1,"g":0,"b":0,"a":1},"font":{"r":0,"g":0,"b":0,"a":1}})";
    const SmallFilesystem filesystem(folder);
    WriteFile(file, good);
    filesystem.FillUp();
    const FileWrites writes(folder);

    // The dialog starts in the working folder with the name theme.json; typing a name there would
    // bring up GTK's completion, which takes the Return.
    fs::current_path(folder);
    editor->Click(kSaveButton);
    fs::current_path(start);
    const std::string dialog = AwaitDialog("Save Theme");
    ASSERT_FALSE(dialog.empty()) << "the save click opened no portal dialog";
    ASSERT_NO_FATAL_FAILURE(SendKeys(dialog, {"key Return"}));
    std::string question;
    ASSERT_TRUE(editor->TickUntil([&] { return !(question = ShownQuestionOf(dialog)).empty(); }, kDialogLimit))
        << "the dialog did not ask whether to replace theme.json";
    ASSERT_NO_FATAL_FAILURE(SendKeys(question, {"key Return"}));

    ASSERT_TRUE(editor->TickUntil([&] { return writes.Closed(); }, kDialogLimit))
        << "no file in " << folder << " was written within " << kDialogLimit.count() << " s";
    EXPECT_EQ(ReadFile(file), good);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2)
        << "a file left beside theme.json and the filler";
}

TEST_F(X11FileDialog, LoadedThemeShowsAndIsSentAsItsText)
{
    const fs::path file = StartFolder() / "green.json";
    const std::string text = R"({"subBackground":{"r":0,"g":1,"b":0,"a":1}})";
    WriteFile(file, text);

    editor->Click(kLoadButton);
    const std::string dialog = AwaitDialog("Load Theme");
    ASSERT_FALSE(dialog.empty()) << "the kit's X11 dialog did not open";
    // The dialog lists the start folder; a letter selects the entry it starts.
    ASSERT_NO_FATAL_FAILURE(SendKeys(dialog, {"key g", "key Return"}));
    EXPECT_TRUE(editor->TickUntil([&] { return Shows(kPanelPoint, 0x00FF00); }, kDialogLimit));
    EXPECT_EQ(SavedThemeState(), text);
}

// The chosen file is swapped for a FIFO, which nobody writes to, before the editor reads it: the
// tick that reads it (the host's main thread) must not wait for a writer, and nothing loads.
TEST_F(X11FileDialog, FileSwappedForAFifoAfterChoosingHoldsNoTickAndLoadsNothing)
{
    const fs::path file = StartFolder() / "fifo in its place.json";
    WriteFile(file, R"({"subBackground":{"r":0,"g":1,"b":0,"a":1}})");
    const std::string before = SavedThemeState();

    editor->Click(kLoadButton);
    const std::string dialog = AwaitDialog("Load Theme");
    ASSERT_FALSE(dialog.empty()) << "the kit's X11 dialog did not open";
    // The dialog has listed the folder; it still offers the file by its name, the only one with f.
    fs::remove(file);
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    ASSERT_NO_FATAL_FAILURE(SendKeys(dialog, {"key f", "key Return"}));
    {
        // Beyond the limit of the wait inside.
        const Watchdog watchdog("an editor loading a theme file swapped for a FIFO", kDialogLimit + 30s);
        EXPECT_TRUE(AwaitDialogClosed("Load Theme"));
        editor->Tick();
    }
    EXPECT_TRUE(Shows(kPanelPoint, kPanelColour));
    EXPECT_EQ(SavedThemeState(), before);
}

// A theme file may carry any bytes after its closing brace, and the panel sends the whole file as
// the theme text: the host saves it with the project, byte for byte, and a new instance restores
// the theme and every value from that save.
TEST_F(X11FileDialog, ThemeWithBytesAfterItsBraceComesBackFromTheSavedProject)
{
    const fs::path file = StartFolder() / "bytes after the brace.json";
    const std::string text = std::string(R"({"subBackground":{"r":0,"g":0,"b":1,"a":1}})")
                             + "\n\xff\xfe tail of a Latin-1 editor: na\xefve \xff\n";
    WriteFile(file, text);
    const std::vector<ParamChange> offDefaults = {{0, 0, -3.25}, {0, 1, 2.5}, {0, 2, 7.125}, {0, 3, 0.25},
                                                  {0, 4, 0},     {0, 5, 0},   {0, 6, 0}};
    instance.ProcessSignal(StereoSignal(64), [] { return 64u; }, BufferLayout::Separate, offDefaults);

    editor->Click(kLoadButton);
    const std::string dialog = AwaitDialog("Load Theme");
    ASSERT_FALSE(dialog.empty()) << "the kit's X11 dialog did not open";
    ASSERT_NO_FATAL_FAILURE(SendKeys(dialog, {"key b", "key Return"}));
    ASSERT_TRUE(editor->TickUntil([&] { return Shows(kPanelPoint, 0x0000FF); }, kDialogLimit));

    const std::vector<uint8_t> saved = SavedState(instance);
    KitTexts texts = SplitKitStream(saved);
    EXPECT_EQ(StateText(texts, "theme"), text);
    ClapInstance restored(module, kPluginId);
    ASSERT_TRUE(restored.LoadState(saved));
    for (const ParamChange& change : offDefaults)
        EXPECT_EQ(restored.ParamValue(change.id), change.value) << "parameter " << change.id;
    EXPECT_TRUE(SavedState(restored) == saved);
}

}  // namespace
