// A child widget's rectangle, kept unscaled and in window pixels together with its own scale.
#pragma once

#include "CurvePoint.hpp"

struct ScaledRect {
    vec2 pos;         // unscaled
    vec2 size;        // unscaled
    vec2 scaledPos;   // window pixels
    vec2 scaledSize;  // window pixels
    float scale;

    ScaledRect(vec2 unscaledSize, float s)
        : pos{0.0f, 0.0f}, size(unscaledSize), scaledPos{0.0f, 0.0f}, scaledSize{}, scale(s)
    {
        SetScale(s);
    }

    void SetScale(float s)
    {
        scale = s;
        scaledSize = {size.x * s, size.y * s};
    }

    // The parent places its children in window pixels; the unscaled position follows.
    void PlaceAt(vec2 windowPos)
    {
        scaledPos = windowPos;
        pos = {windowPos.x / scale, windowPos.y / scale};
    }

    bool Contains(float x, float y) const
    {
        return x >= scaledPos.x && x <= scaledPos.x + scaledSize.x && y >= scaledPos.y &&
               y <= scaledPos.y + scaledSize.y;
    }
};
