/*
 * Implements the dB fader. Its geometry is kept unscaled and cached scaled, with SetScale
 * refreshing the cache. onMouse starts a drag on a left press near the track, ends it on any left
 * release, and resets the value on a double click near the track. Draw paints the track, the knob,
 * the label and, while dragging, a value box beside the pointer. Apart from the constructor and
 * the reset, the value is only read here.
 */
#include "Fader.hpp"

#include "ControlGeometry.hpp"
#include "DoubleClick.hpp"
#include "PointerEvent.hpp"
#include "Shadow.hpp"
#include "ValueText.hpp"

#include <utility>

namespace {

// Unscaled margins around the track: a press this close grabs it, a release this close can
// complete a double click.
constexpr float kGrabMargin = 15.0f;
// A release may land 5 unscaled pixels further out than a grabbing press and still count toward a
// reset.
constexpr float kResetMargin = 20.0f;
// The value box shown while dragging, this far beside the pointer.
constexpr vec2 kValueBoxSize{70.0f, 20.0f};
constexpr float kValueBoxGap = 20.0f;

}  // namespace

Fader::Fader(DrawContext& drawContext, FloatParam& record, std::string caption, vec2 unscaledPos,
             vec2 unscaledSize, float defaultDb, bool boxLeft, float initialScale)
    : context(&drawContext), pos(unscaledPos), size(unscaledSize), param(&record), defaultValue(defaultDb),
      label(std::move(caption)), valueBoxLeft(boxLeft)
{
    record.format = "{:.2f} dB";
    // The stored value is normalised; defaultDb is converted through the record.
    record.value = NormalisedValue(record, defaultDb);
    // Fills scaledPos and scaledSize, which every hit test and Draw reads.
    SetScale(initialScale);
}

void Fader::SetScale(float newScale)
{
    scale = newScale;
    scaledPos = Scaled(pos, newScale);
    scaledSize = Scaled(size, newScale);
}

Fader::MouseResult Fader::onMouse(const DGL::Widget::MouseEvent& ev)
{
    // The second overload takes the release time explicitly; this one reads the steady clock.
    return onMouse(ev, SteadyNanoseconds());
}

Fader::MouseResult Fader::onMouse(const DGL::Widget::MouseEvent& ev, std::int64_t now)
{
    MouseResult result;
    // Any other button gets an all-false result, left unhandled.
    if (!IsLeftButton(ev))
        return result;
    const vec2 p = PointerPosition(ev.pos);
    if (ev.press) {
        // The margin scales too: at scale 2 a press up to 30 pixels outside the track grabs it.
        if (InsideBox(scaledPos, scaledSize, p, kGrabMargin * scale)) {
            dragging = true;
            pointer = p;
            result.handled = result.begin = true;
        }
        return result;
    }
    // The release that reaches the fader ends its drag wherever it lies.
    result.handled = true;
    // end is true only if this fader was dragging; exchange also clears the flag.
    result.end = std::exchange(dragging, false);
    // Because of the short-circuit, a release outside the reset area leaves lastRelease unchanged.
    if (InsideBox(scaledPos, scaledSize, p, kResetMargin * scale) && IsDoubleClick(lastRelease, now)) {
        param->value = NormalisedValue(*param, defaultValue);
        result.reset = true;
    }
    return result;
}

vec2 Fader::ValueBoxCorner() const
{
    const float gap = kValueBoxGap * scale;
    // At scale 1 the box's corner is 90 pixels left of the pointer when valueBoxLeft is set, else
    // 20 to its right.
    return {valueBoxLeft ? pointer.x - kValueBoxSize.x * scale - gap : pointer.x + gap, pointer.y};
}

void Fader::Draw()
{
    NVGcontext* vg = context->nvg;
    const Theme& theme = context->theme;
    const float s = scale;
    const auto [x, y] = scaledPos;
    const auto [w, h] = scaledSize;

    const NVGpaint track = nvgLinearGradient(vg, x, y, x, y + h, theme.shaperShapeGradStart, theme.shaperShapeGradEnd);
    DrawShadow(*context, x, y + kShadowDrop * s, w, h, 1.0f);
    nvgBeginPath(vg);
    nvgRoundedRect(vg, x, y, w, h, 3.0f * s);
    nvgFillPaint(vg, track);
    nvgFill(vg);

    nvgBeginPath(vg);
    // Value 1 puts the knob at the top and 0 at the bottom: with value 0.25 and h = 200 it sits
    // 150 pixels below y.
    nvgCircle(vg, x + 0.5f * w, y + (1.0f - param->value) * h, 0.5f * knobSize * s);
    // The stroke of width knobSize is centred on a circle of radius knobSize/2, and the fill drawn
    // after it covers the inner half: with knobSize 8 at scale 1, a disc of radius 4 inside a ring
    // out to 8.
    nvgStrokeWidth(vg, knobSize * s);
    nvgStrokeColor(vg, theme.faderLayer1);
    nvgStroke(vg);
    nvgFillColor(vg, theme.faderLayer2);
    nvgFill(vg);

    nvgFontFace(vg, "beviet-med");
    nvgFontSize(vg, 18.0f * s);
    nvgFillColor(vg, theme.font);
    nvgTextLetterSpacing(vg, 0.0f);
    nvgTextAlign(vg, NVG_ALIGN_CENTER | NVG_ALIGN_BASELINE);
    // The label is centred over the track, with its baseline 12 scaled pixels above it.
    nvgText(vg, x + 0.5f * w, y - 12.0f * s, label.c_str(), nullptr);

    if (!dragging)
        return;
    const float boxW = kValueBoxSize.x * s;
    const float boxH = kValueBoxSize.y * s;
    const auto [bx, by] = ValueBoxCorner();
    DrawShadow(*context, bx, by + kShadowDrop * s, boxW, boxH, 1.0f);
    nvgBeginPath(vg);
    nvgRoundedRect(vg, bx, by, boxW, boxH, 3.0f * s);
    nvgFillColor(vg, theme.hoverBackground);
    nvgFill(vg);
    const std::string text = ValueText(*param);
    nvgFillColor(vg, theme.font);
    nvgFontSize(vg, 16.0f * s);
    nvgTextAlign(vg, NVG_ALIGN_CENTER | NVG_ALIGN_MIDDLE);
    // Centres the text in the box.
    nvgText(vg, bx + kValueBoxSize.x / 2.0f * s, by + kValueBoxSize.y / 2.0f * s, text.c_str(), nullptr);
}
