// Mouse events as the kit hands them to a widget, at a position in window pixels.
#pragma once

#include <Widget.hpp>

namespace mouse {

inline DGL::Widget::MouseEvent Button(float x, float y, unsigned button, bool press)
{
    DGL::Widget::MouseEvent ev;
    ev.button = button;
    ev.press = press;
    ev.pos = DGL::Point<double>(x, y);
    return ev;
}

inline DGL::Widget::MouseEvent Press(float x, float y, unsigned button = 1)
{
    return Button(x, y, button, true);
}

inline DGL::Widget::MouseEvent Release(float x, float y, unsigned button = 1)
{
    return Button(x, y, button, false);
}

inline DGL::Widget::MotionEvent Motion(float x, float y)
{
    DGL::Widget::MotionEvent ev;
    ev.pos = DGL::Point<double>(x, y);
    return ev;
}

}  // namespace mouse
