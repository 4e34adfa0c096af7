// One channel bar of the theme panel, with its knob and its one-letter label.
#pragma once

#include "DrawContext.hpp"
#include "ScaledRect.hpp"

#include <Color.hpp>

#include <string>
#include <utility>

class RGBASlider {
public:
    RGBASlider(DrawContext* context, std::string label, float scale);

    // from and to are the bar's colours at the values 0 and 1; value places the knob.
    void Draw(const DGL::Color& from, const DGL::Color& to, float value) const;

    // The grab circle (radius 20·s) is wider than the drawn knob (8·s).
    bool KnobHit(float x, float y, float value) const;
    // The channel value that puts the knob centre under the pointer, within 0..1.
    float ValueAt(double x) const;
    // Where the knob sits for a value, in window pixels: on the bar's middle line.
    vec2 KnobCentre(float value) const;

    DrawContext* context;
    ScaledRect bar;  // 340 long, 3 high
    bool dragging = false;
    std::string label;
};

// The bar's end colours for channel 0..3 (r, g, b, a) of c: only that channel runs from 0 to 1,
// and the colour bars are opaque whatever c's alpha.
std::pair<DGL::Color, DGL::Color> ChannelBarEnds(const DGL::Color& c, int channel);
