// One line of text as the theme panel draws all of its texts: no letter spacing.
#pragma once

#include <Color.hpp>

#include "src/nanovg/nanovg.h"

inline void DrawPanelText(NVGcontext* vg, const char* face, float size, int align, const DGL::Color& color,
                          float x, float y, const char* text)
{
    nvgFontFace(vg, face);
    nvgFontSize(vg, size);
    nvgTextLetterSpacing(vg, 0.0f);
    nvgTextAlign(vg, align);
    nvgFillColor(vg, color);
    nvgText(vg, x, y, text, nullptr);
}
