/*
 * Overrides XGetWindowAttributes: each call forwards to the next definition that dlsym finds and
 * returns its answer, first running the armed action when the queried window matches.
 */
#include "WindowQueryHook.hpp"

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <utility>

namespace {

XWindow hookedWindow = 0;
std::function<void()> hookedAction;

} // namespace

void AfterNextWindowQuery(XWindow window, std::function<void()> action)
{
    hookedWindow = window;
    hookedAction = std::move(action);
}

extern "C" Status XGetWindowAttributes(Display* display, Window window, XWindowAttributes* attributes)
{
    using Query = Status (*)(Display*, Window, XWindowAttributes*);
    static const auto xlibQuery = reinterpret_cast<Query>(dlsym(RTLD_NEXT, "XGetWindowAttributes"));
    const Status answer = xlibQuery(display, window, attributes);
    if (hookedAction && window == hookedWindow) {
        // Disarmed before it runs, so a query that the action makes itself does not run it again.
        const std::function<void()> action = std::exchange(hookedAction, nullptr);
        action();
    }
    return answer;
}
