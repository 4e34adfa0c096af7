/*
 * Draws one line of text from its top-left corner in the theme's font colour, then measures the
 * same text at the same place.
 */
#include "ControlText.hpp"

vec2 DrawControlText(const DrawContext& context, vec2 corner, float fontSize, const std::string& text)
{
    NVGcontext* vg = context.nvg;
    nvgFontFace(vg, "beviet-med");
    nvgFontSize(vg, fontSize);
    nvgFillColor(vg, context.theme.font);
    nvgTextLetterSpacing(vg, 0.0f);
    nvgTextAlign(vg, NVG_ALIGN_LEFT | NVG_ALIGN_TOP);
    nvgText(vg, corner.x, corner.y, text.c_str(), nullptr);
    float bounds[4];
    nvgTextBounds(vg, corner.x, corner.y, text.c_str(), nullptr, bounds);
    // bounds holds xmin, ymin, xmax and ymax, so these differences are the width and height.
    return {bounds[2] - bounds[0], bounds[3] - bounds[1]};
}
