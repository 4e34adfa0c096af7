// A top-level Win32 window of the host, the parent an editor view is attached to, with the
// host's message loop and the mouse input a user would give the editor inside it.
#pragma once

#include <windows.h>

#include <functional>

class HostWindow {
public:
    HostWindow(int width, int height);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    HWND Handle() const { return window_; }
    // The first child window (the embedded editor), or null when there is none.
    HWND Child() const;

    // Runs the message loop for this long, so that timers, input and painting are handled.
    static void Pump(DWORD milliseconds);
    // Runs the message loop until `done` holds, for at most this long; gives whether it held.
    static bool PumpUntil(const std::function<bool()>& done, DWORD milliseconds);

    // A left-button drag in the child's client pixels: press, one move per point after the
    // first, release at the last point, with the loop run after each step. PressAndMove leaves
    // the button held.
    static void Drag(HWND child, const POINT* points, int count);
    static void PressAndMove(HWND child, const POINT* points, int count);
    // A move with no button held, with the loop run after it.
    static void Hover(HWND child, POINT at);

private:
    HWND window_ = nullptr;
};

// The size of a window's client area.
SIZE ClientSize(HWND window);
