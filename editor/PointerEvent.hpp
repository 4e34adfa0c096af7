// What the widgets read of the kit's pointer events: the position in window pixels, as float
// like all their geometry, and whether the button is the left one.
#pragma once

#include "CurvePoint.hpp"

#include <Widget.hpp>

inline vec2 PointerPosition(const DGL::Point<double>& position)
{
    return {static_cast<float>(position.getX()), static_cast<float>(position.getY())};
}

inline bool IsLeftButton(const DGL::Widget::MouseEvent& ev)
{
    return ev.button == 1;
}

// A release that the window layer made up for a button the window system took away (the window
// hidden, the pointer grab lost): the user let go of nothing anywhere.
inline bool IsMadeUpRelease(const DGL::Widget::MouseEvent& ev)
{
    return !ev.press && (ev.flags & DGL::kFlagSendEvent) != 0;
}
