/*
 * Draws one channel bar as a horizontal gradient between two end colours, with a round knob on it
 * and a one-letter label, and converts between channel values and pointer positions. All geometry
 * is read from the bar's ScaledRect, so the parent has to place it and set its scale before
 * drawing or hit-testing; until then it sits at the window origin. Draw and KnobHit both use
 * KnobCentre, so the grab circle stays centred on the drawn knob. ChannelBarEnds gives the two
 * colours that Draw expects.
 */
#include "RGBASlider.hpp"

#include "PanelText.hpp"

#include <algorithm>

namespace {

// Unscaled.
constexpr float kBarLength = 340.0f;
constexpr float kBarHeight = 3.0f;
constexpr float kKnobRadius = 8.0f;
constexpr float kGrabRadius = 20.0f;

}  // namespace

RGBASlider::RGBASlider(DrawContext* drawContext, std::string text, float scale)
    : context(drawContext), bar({kBarLength, kBarHeight}, scale), label(std::move(text))
{
}

void RGBASlider::Draw(const DGL::Color& from, const DGL::Color& to, float value) const
{
    NVGcontext* vg = context->nvg;
    const Theme& theme = context->theme;
    const float s = bar.scale;
    const float x = bar.scaledPos.x;
    const float y = bar.scaledPos.y;
    const float w = bar.scaledSize.x;

    nvgBeginPath(vg);
    nvgRoundedRect(vg, x, y, w, bar.scaledSize.y, 0.5f * s);
    nvgFillPaint(vg, nvgLinearGradient(vg, x, y, x + w, y, from, to));
    nvgFill(vg);

    nvgBeginPath(vg);
    const vec2 knob = KnobCentre(value);
    nvgCircle(vg, knob.x, knob.y, kKnobRadius * s);
    nvgFillColor(vg, theme.faderTrack);
    nvgFill(vg);

    // The label is centred 10·s left of the bar's start, with its bottom 10·s below the bar's top
    // edge.
    DrawPanelText(vg, "beviet-reg", 16.0f * s, NVG_ALIGN_CENTER | NVG_ALIGN_BOTTOM, theme.font, x - 10.0f * s,
                  y + 10.0f * s, label.c_str());
}

bool RGBASlider::KnobHit(float x, float y, float value) const
{
    const vec2 knob = KnobCentre(value);
    const float dx = x - knob.x;
    const float dy = y - knob.y;
    const float radius = kGrabRadius * bar.scale;
    return dx * dx + dy * dy <= radius * radius;
}

vec2 RGBASlider::KnobCentre(float value) const
{
    // Value 0 is the bar's left end and 1 its right end: with the bar at x = 100, scale 2 (width
    // 680), value 0.5 puts the knob at x = 440, 3 px below the bar's top.
    return {bar.scaledPos.x + value * bar.scaledSize.x, bar.scaledPos.y + kBarHeight / 2.0f * bar.scale};
}

float RGBASlider::ValueAt(double x) const
{
    const double value = (x - bar.scaledPos.x) / bar.scaledSize.x;
    // A pointer left of the bar gives a negative value and one right of it a value above 1; both
    // are clamped to the nearest end.
    return static_cast<float>(std::clamp(value, 0.0, 1.0));
}

std::pair<DGL::Color, DGL::Color> ChannelBarEnds(const DGL::Color& c, int channel)
{
    DGL::Color from = c;
    from.alpha = 1.0f;
    // For channel 3 the alpha set just above is overwritten, so the alpha bar runs from
    // transparent to opaque. Example: c = (0.2, 0.4, 0.6, 0.3) with channel 1 gives (0.2, 0, 0.6,
    // 1) to (0.2, 1, 0.6, 1).
    from.rgba[channel] = 0.0f;
    DGL::Color to = from;
    to.rgba[channel] = 1.0f;
    return {from, to};
}
