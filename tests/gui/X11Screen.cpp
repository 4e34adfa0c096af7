/*
 * Wraps one Xlib connection, opened on DISPLAY, for creating, mapping and resizing windows, for
 * tree, size and class queries, for pixel capture and for XTest pointer input. Most requests end
 * in XSync, so the server has handled them, and reported any error, before the call returns.
 * Capture checks Viewable, reads Size, then copies each pixel out of the fetched image.
 */
#include "X11Screen.hpp"

#include <X11/Xlib.h>

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <fstream>
#include <stdexcept>

void WindowImage::SavePpm(const std::string& path) const
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    for (uint32_t pixel : pixels) {
        // Writes each 0xRRGGBB as three bytes; for 0x6BFF81 these are 0x6B, 0xFF and 0x81.
        const char rgb[3] = {static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8), static_cast<char>(pixel)};
        out.write(rgb, 3);
    }
}

X11Screen::X11Screen()
{
    display = XOpenDisplay(nullptr);
    if (display == nullptr)
        throw std::runtime_error("no X display");
    int event = 0, error = 0, major = 0, minor = 0;
    // MoveTo and Button depend on XTest, so a server without it throws here.
    if (!XTestQueryExtension(display, &event, &error, &major, &minor))
        throw std::runtime_error("the X server has no XTest");
}

X11Screen::~X11Screen()
{
    XCloseDisplay(display);
}

XWindow X11Screen::CreateHostWindow(unsigned width, unsigned height)
{
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, width, height, 0, 0, 0);
    XMapWindow(display, window);
    // Synced so that the window exists on the server before its id is handed out.
    XSync(display, False);
    return window;
}

void X11Screen::DestroyWindow(XWindow window)
{
    XDestroyWindow(display, window);
    XSync(display, False);
}

void X11Screen::Resize(XWindow window, unsigned width, unsigned height)
{
    XResizeWindow(display, window, width, height);
    XSync(display, False);
}

void X11Screen::Unmap(XWindow window)
{
    XUnmapWindow(display, window);
    XSync(display, False);
}

void X11Screen::Focus(XWindow window)
{
    // With RevertToNone, the focus goes nowhere if the window later becomes unviewable.
    XSetInputFocus(display, window, RevertToNone, CurrentTime);
    XSync(display, False);
}

XWindow X11Screen::FirstChild(XWindow window)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return 0;
    // XQueryTree lists children bottom-most first, so with several children the lowest in stacking
    // order is returned.
    const Window first = count > 0 ? children[0] : 0;
    if (children != nullptr)
        XFree(children);
    return first;
}

std::pair<int, int> X11Screen::Size(XWindow window)
{
    XWindowAttributes attributes{};
    // The attributes start zeroed, so a failed query gives 0 by 0.
    XGetWindowAttributes(display, window, &attributes);
    return {attributes.width, attributes.height};
}

bool X11Screen::Viewable(XWindow window)
{
    XWindowAttributes attributes{};
    // IsViewable also needs every ancestor mapped, so an unmapped host window makes its editor
    // unviewable.
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

std::string X11Screen::WindowClass(XWindow window)
{
    XClassHint hint{};
    if (!XGetClassHint(display, window, &hint))
        return {};
    const std::string windowClass = hint.res_class != nullptr ? hint.res_class : "";
    if (hint.res_name != nullptr)
        XFree(hint.res_name);
    if (hint.res_class != nullptr)
        XFree(hint.res_class);
    return windowClass;
}

WindowImage X11Screen::Capture(XWindow window)
{
    if (!Viewable(window))
        throw std::runtime_error("capture of a window that is not viewable");
    const auto [width, height] = Size(window);
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    if (image == nullptr)
        throw std::runtime_error("XGetImage failed");
    WindowImage result{width, height, {}};
    result.pixels.reserve(static_cast<size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            result.pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu);
    }
    XDestroyImage(image);
    return result;
}

void X11Screen::SetMapped(XWindow window, bool mapped)
{
    if (mapped)
        XMapWindow(display, window);
    else
        XUnmapWindow(display, window);
    XSync(display, False);
}

void X11Screen::MoveTo(XWindow window, int x, int y)
{
    int rootX = 0, rootY = 0;
    Window child = 0;
    // XTest motion is in root coordinates, so the point inside the window is translated first.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display, DefaultScreen(display), rootX, rootY, CurrentTime);
    XSync(display, False);
}

void X11Screen::Button(unsigned button, bool press)
{
    // The event goes wherever the pointer is, not to a chosen window.
    XTestFakeButtonEvent(display, button, press ? True : False, CurrentTime);
    XSync(display, False);
}

void X11Screen::SendMotionWithNoButton(XWindow window, int x, int y)
{
    XEvent event{};
    event.xmotion.type = MotionNotify;
    event.xmotion.display = display;
    event.xmotion.window = window;
    event.xmotion.root = DefaultRootWindow(display);
    event.xmotion.x = x;
    event.xmotion.y = y;
    event.xmotion.same_screen = True;
    // The zeroed event leaves state at 0, so the motion reports no button held, and only this
    // window receives it.
    XSendEvent(display, window, False, PointerMotionMask, &event);
    XSync(display, False);
}
