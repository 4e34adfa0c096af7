// The test's own connection to the X server: a host window to embed the editor in, pixels
// read back from a window, and pointer input sent through XTest as a user's would arrive.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct WindowImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBB, row by row

    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
    void SavePpm(const std::string& path) const;
};

// Xlib's window id, without Xlib's macros in the tests.
using XWindow = unsigned long;
struct _XDisplay;

class X11Screen {
public:
    X11Screen();
    ~X11Screen();
    X11Screen(const X11Screen&) = delete;
    X11Screen& operator=(const X11Screen&) = delete;

    XWindow CreateHostWindow(unsigned width, unsigned height);
    void DestroyWindow(XWindow window);
    void Resize(XWindow window, unsigned width, unsigned height);
    // As a window manager hides a host window; done on the server when it returns.
    void Unmap(XWindow window);
    // Asks for the keyboard focus on this connection; an error reaches the process's X error
    // handler before it returns.
    void Focus(XWindow window);
    // The test's connection, to tell its errors from the plug-in's.
    const _XDisplay* Connection() const { return display; }

    // The first child of a window, 0 when it has none.
    XWindow FirstChild(XWindow window);
    // Width and height of a window as the server has them.
    std::pair<int, int> Size(XWindow window);
    bool Viewable(XWindow window);
    // The class of a window's WM_CLASS property, empty when it has none.
    std::string WindowClass(XWindow window);
    // The window's pixels; it must be viewable.
    WindowImage Capture(XWindow window);

    // Maps or unmaps a window, as a host shows or hides its own.
    void SetMapped(XWindow window, bool mapped);

    // Pointer input at a position inside the window.
    void MoveTo(XWindow window, int x, int y);
    void Button(unsigned button, bool press);
    // A pointer motion that only this window hears of, with no button held, as after a release
    // that went to another client.
    void SendMotionWithNoButton(XWindow window, int x, int y);

private:
    _XDisplay* display = nullptr;
};
