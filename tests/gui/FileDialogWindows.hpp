// The kit's file dialogs as the window tests of both formats find and answer them: by their
// windows on the test's X server, through xdotool. The kit polls a dialog at the editor's tick,
// so every wait here goes on ticking the editor.
#pragma once

#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>

// For each step a dialog takes: opening, taking the keyboard focus, closing, and writing or
// reading its file through the portal. Seconds on a loaded machine, far less on an idle one.
inline constexpr std::chrono::seconds kDialogLimit{60};

// Ticks the editor until done() holds, at most for the limit; returns done().
using EditorTicks = std::function<bool(const std::function<bool()>& done, std::chrono::milliseconds limit)>;

// What a shell command prints on its standard output.
std::string CommandOutput(const std::string& command);

// The id of a shown top-level window with this title, empty when there is none.
std::string ShownDialog(const std::string& title);

// The id of the window that has the X server's keyboard focus, empty for none.
std::string FocusedWindow();

// The id of the shown top-level window with this title, waited for while the editor ticks;
// empty when none shows within the limit.
std::string AwaitDialog(const std::string& title, const EditorTicks& ticks);

// Keys for a dialog, once the X server gives it the keyboard focus: the server then hands each
// key to it in order, however slowly the dialog reads them. Each entry is an xdotool key or type
// command. Gives what went wrong, or an empty text when every command went.
std::string SendKeys(const std::string& window, std::initializer_list<std::string> commands, const EditorTicks& ticks);
