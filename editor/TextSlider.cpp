/*
 * A text slider that starts a drag on a left press over its label, reports the drag's end on the
 * next left release, and resets the parameter to its default on a double-click release over the
 * text. The scaled position is cached by SetScale, and the text size used for hit tests comes from
 * the last Draw.
 */
#include "TextSlider.hpp"

#include "ControlGeometry.hpp"
#include "ControlText.hpp"
#include "DoubleClick.hpp"
#include "PointerEvent.hpp"
#include "ValueText.hpp"

#include <utility>

TextSlider::TextSlider(DrawContext& drawContext, FloatParam& record, std::string name, vec2 unscaledPos,
                       float resetValue, float initialScale)
    : context(&drawContext), param(&record), pos(unscaledPos), label(std::move(name)), defaultValue(resetValue)
{
    // Goes through SetScale so that scaledPos is valid from the start.
    SetScale(initialScale);
}

void TextSlider::SetScale(float newScale)
{
    scale = newScale;
    scaledPos = Scaled(pos, newScale);
}

Fader::MouseResult TextSlider::OnMouse(const DGL::Widget::MouseEvent& ev)
{
    return OnMouse(ev, SteadyNanoseconds());
}

Fader::MouseResult TextSlider::OnMouse(const DGL::Widget::MouseEvent& ev, std::int64_t now)
{
    Fader::MouseResult result;
    if (!IsLeftButton(ev))
        return result;
    const vec2 p = PointerPosition(ev.pos);
    const bool onText = HitsText(scaledPos, textSize, p);
    if (ev.press) {
        if (onText) {
            dragging = true;
            lastY = p.y;
            result.handled = result.begin = true;
        }
        return result;
    }
    // The end of a drag is reported on any left release that follows a drag, wherever the pointer
    // is.
    result.end = std::exchange(dragging, false);
    // The double click is timed between releases, so a release away from the text never resets the
    // value.
    if (onText && IsDoubleClick(lastRelease, now)) {
        param->value = defaultValue;
        result.handled = result.reset = true;
    }
    return result;
}

std::string TextSlider::Text() const
{
    return label + ": " + ValueText(*param);
}

void TextSlider::Draw()
{
    textSize = DrawControlText(*context, scaledPos, fontSize * scale, Text());
}
