// An action put between a query about a window and whatever the asker does next, for instance
// a window unmapped between the kit's question whether its window is viewable and its request
// for the keyboard focus. The program's own XGetWindowAttributes stands in for Xlib's for
// every caller in the process: the plug-in module, loaded with dlopen, reaches it through its
// procedure linkage table, provided that the program exports it (see tests/vst3/CMakeLists.txt).
#pragma once

#include "X11Screen.hpp"

#include <functional>

// The next query about this window runs the action once, right after Xlib's answer.
void AfterNextWindowQuery(XWindow window, std::function<void()> action);
