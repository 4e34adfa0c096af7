/*
 * A labelled on/off switch: a left press on its last drawn text flips the bound bool, and Draw
 * re-measures the text it paints for the next hit test.
 */
#include "TextBool.hpp"

#include "ControlGeometry.hpp"
#include "ControlText.hpp"
#include "PointerEvent.hpp"

#include <utility>

TextBool::TextBool(DrawContext& drawContext, bool& state, std::string name, vec2 unscaledPos, float initialScale)
    : context(&drawContext), value(&state), pos(unscaledPos), scale(initialScale), label(std::move(name))
{
}

void TextBool::SetScale(float newScale)
{
    scale = newScale;
}

bool TextBool::OnMouse(const DGL::Widget::MouseEvent& ev)
{
    // The hit area is the text size measured by the last Draw, so a press before the first Draw
    // has an empty area.
    if (!IsLeftButton(ev) || !ev.press || !HitsText(Scaled(pos, scale), textSize, PointerPosition(ev.pos)))
        return false;
    *value = !*value;
    return true;
}

std::string TextBool::Text() const
{
    return label + (*value ? ": on" : ": off");
}

void TextBool::Draw()
{
    textSize = DrawControlText(*context, Scaled(pos, scale), fontSize * scale, Text());
}
