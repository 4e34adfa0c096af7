// Waiting for a thing a window test needs (a window mapped, a dialog focused, a file written):
// the condition is asked again after each step until it holds or the limit passes. The limit
// is for a loaded machine; a sound run meets the condition long before it.
#pragma once

#include <chrono>
#include <functional>

// True once done() holds; false when the limit passes first.
inline bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit,
                      const std::function<void()>& step)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        step();
    }
    return true;
}
