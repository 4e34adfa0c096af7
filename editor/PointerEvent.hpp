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
