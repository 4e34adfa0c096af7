// A user's left click and left drag, sent through XTest into a window, with a host tick after
// each event so that the editor handles it before the next.
#pragma once

#include "X11Screen.hpp"

#include <functional>

struct WindowPoint {
    int x;
    int y;
};

void ClickAt(X11Screen& screen, XWindow window, WindowPoint at, const std::function<void()>& tick);
// The motion goes in a few steps, as a hand's would. PressAndMove leaves the button held.
void PressAndMove(X11Screen& screen, XWindow window, WindowPoint from, WindowPoint to,
                  const std::function<void()>& tick);
void DragAcross(X11Screen& screen, XWindow window, WindowPoint from, WindowPoint to,
                const std::function<void()>& tick);
