/*
 * Builds a left click and left drags from XTest pointer events, calling tick after each so that
 * the editor handles one event before the next.
 */
#include "PointerGestures.hpp"

void ClickAt(X11Screen& screen, XWindow window, WindowPoint at, const std::function<void()>& tick)
{
    screen.MoveTo(window, at.x, at.y);
    tick();
    screen.Button(1, true);
    tick();
    screen.Button(1, false);
    tick();
}

void PressAndMove(X11Screen& screen, XWindow window, WindowPoint from, WindowPoint to,
                  const std::function<void()>& tick)
{
    constexpr int kSteps = 4;
    screen.MoveTo(window, from.x, from.y);
    tick();
    screen.Button(1, true);
    tick();
    for (int step = 1; step <= kSteps; ++step) {
        // Steps use integer division: from y 300 to 250 they land at 288, 275, 263 and 250.
        screen.MoveTo(window, from.x + (to.x - from.x) * step / kSteps, from.y + (to.y - from.y) * step / kSteps);
        tick();
    }
}

void DragAcross(X11Screen& screen, XWindow window, WindowPoint from, WindowPoint to,
                const std::function<void()>& tick)
{
    // Only the release is added to PressAndMove.
    PressAndMove(screen, window, from, to, tick);
    screen.Button(1, false);
    tick();
}
