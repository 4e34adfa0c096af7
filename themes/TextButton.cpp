/*
 * Draws a labelled button as a rounded rectangle filled with the theme's node background, with the
 * label centred across it. All geometry comes from the scaled rectangle, so callers only set its
 * scale and placement.
 */
#include "TextButton.hpp"

#include "PanelText.hpp"

#include <utility>

TextButton::TextButton(DrawContext* drawContext, std::string text, float scale)
    : context(drawContext), rect({67.0f, 12.0f}, scale), label(std::move(text))
{
}

void TextButton::Draw() const
{
    NVGcontext* vg = context->nvg;
    const Theme& theme = context->theme;
    const float x = rect.scaledPos.x;
    const float y = rect.scaledPos.y;
    const float w = rect.scaledSize.x;
    const float h = rect.scaledSize.y;

    nvgBeginPath(vg);
    nvgRoundedRect(vg, x, y, w, h, 2.0f * rect.scale);
    nvgFillColor(vg, theme.nodeBackground);
    nvgFill(vg);

    // The text's bottom sits on the button's lower edge, and the size follows the rectangle's
    // scale: at scale 1.5 the font is 18 pixels.
    DrawPanelText(vg, "beviet-med", 12.0f * rect.scale, NVG_ALIGN_CENTER | NVG_ALIGN_BOTTOM, theme.font,
                  x + w / 2.0f, y + h, label.c_str());
}
