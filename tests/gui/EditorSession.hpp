// One open editor of a CLAP instance, embedded in a host window on the test's X server and
// driven by the host's 16 ms timer, which the test runs by hand. The host window takes every
// size the editor asks for.
#pragma once

#include "ClapHost.hpp"
#include "PointerGestures.hpp"
#include "X11Screen.hpp"

#include <chrono>
#include <functional>

class EditorSession {
public:
    // Creates, embeds and shows the editor.
    EditorSession(ClapInstance& instance, X11Screen& screen);
    // Hides and destroys it, as a host closing the editor does, unless Close came first.
    ~EditorSession();
    EditorSession(const EditorSession&) = delete;
    EditorSession& operator=(const EditorSession&) = delete;

    XWindow EditorWindow() const { return editor; }
    // As a host that closes its window before it hides and destroys the editor: the editor's
    // window goes with it.
    void DestroyHostWindow();

    // Destroys the editor now; hidden first, or while it is still shown, as some hosts do.
    void Close(bool hideFirst);
    XWindow HostWindow() const { return host; }

    // One host tick: 16 ms, then the timers.
    void Tick();
    // Ticks until done() holds, at most for the limit; returns done(). The default limit leaves
    // room for a first frame drawn in software on a loaded machine.
    bool TickUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(30));

    // A left click, and a left drag in a few motion steps, each event followed by a tick.
    void Click(WindowPoint at);
    void Drag(WindowPoint from, WindowPoint to);
    // A left drag that the user has not released yet.
    void PressAndMove(WindowPoint from, WindowPoint to);

private:
    ClapInstance& instance;
    X11Screen& screen;
    XWindow host = 0;
    XWindow editor = 0;
};
