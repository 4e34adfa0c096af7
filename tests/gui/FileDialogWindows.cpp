/*
 * Finds, awaits and types into dialog windows by running xdotool through the shell and reading
 * what it prints. Waits go through the EditorTicks callback, so the editor keeps ticking; SendKeys
 * reports a failure as text and success as an empty text.
 */
#include "FileDialogWindows.hpp"

#include <array>
#include <cstdio>
#include <cstdlib>

std::string CommandOutput(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 256> buffer{};
        // Loops until fread returns 0; a failed popen leaves the text empty.
        while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
            out.append(buffer.data(), n);
        pclose(pipe);
    }
    return out;
}

std::string ShownDialog(const std::string& title)
{
    // The title is anchored as a whole-name pattern, and only the first listed id is kept.
    const std::string ids = CommandOutput("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null");
    return ids.substr(0, ids.find('\n'));
}

std::string FocusedWindow()
{
    const std::string id = CommandOutput("xdotool getwindowfocus -f 2>/dev/null");
    return id.substr(0, id.find('\n'));
}

std::string AwaitDialog(const std::string& title, const EditorTicks& ticks)
{
    std::string id;
    // Each poll overwrites id, so after a timeout it holds the last, empty, answer.
    ticks([&] { return !(id = ShownDialog(title)).empty(); }, kDialogLimit);
    return id;
}

std::string SendKeys(const std::string& window, std::initializer_list<std::string> commands, const EditorTicks& ticks)
{
    if (std::system(("xdotool windowfocus --sync " + window).c_str()) != 0)
        return "xdotool could not focus the dialog " + window;
    if (!ticks([&] { return FocusedWindow() == window; }, kDialogLimit))
        return "the dialog " + window + " did not get the keyboard focus within " + std::to_string(kDialogLimit.count())
             + " s";
    for (const std::string& command : commands) {
        if (std::system(("xdotool " + command).c_str()) != 0)
            return "xdotool " + command + " failed";
    }
    return {};
}
