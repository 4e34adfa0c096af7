// A parameter shown as "label: value" text that is dragged up and down to change the value.
// The editor moves the value while it is dragged; the slider starts and ends the drag and resets
// the value on a double click.
#pragma once

#include "CurvePoint.hpp"
#include "DrawContext.hpp"
#include "Fader.hpp"
#include "UIData.hpp"

#include <Widget.hpp>

#include <cstdint>
#include <string>

class TextSlider {
public:
    // defaultValue is normalised, like the record's value.
    TextSlider(DrawContext& context, FloatParam& param, std::string label, vec2 pos, float defaultValue,
               float scale);

    Fader::MouseResult OnMouse(const DGL::Widget::MouseEvent& ev);
    Fader::MouseResult OnMouse(const DGL::Widget::MouseEvent& ev, std::int64_t now);
    void Draw();
    void SetScale(float newScale);
    std::string Text() const;

    DrawContext* context;
    FloatParam* param;
    vec2 scaledPos{};
    vec2 pos;
    float fontSize = 18.0f;
    float scale = 1.0f;
    std::string label;
    vec2 textSize{};
    float lastY = 0.0f;
    float defaultValue;
    std::int64_t lastRelease = 0;
    bool dragging = false;
};
