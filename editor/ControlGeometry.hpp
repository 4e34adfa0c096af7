// Hit tests and scaling shared by the parameter controls. All of them work in window pixels.
#pragma once

#include "CurvePoint.hpp"

inline vec2 Scaled(vec2 v, float scale)
{
    return {v.x * scale, v.y * scale};
}

// Bounds included; the margin widens the box on all four sides.
inline bool InsideBox(vec2 corner, vec2 size, vec2 p, float margin = 0.0f)
{
    return p.x >= corner.x - margin && p.x <= corner.x + size.x + margin && p.y >= corner.y - margin &&
           p.y <= corner.y + size.y + margin;
}

// A text control has no area until its text has been drawn and measured once.
inline bool HitsText(vec2 corner, vec2 textSize, vec2 p)
{
    return textSize.x != 0.0f && textSize.y != 0.0f && InsideBox(corner, textSize, p);
}
