// A switch shown as "label: on" or "label: off"; a left press on the text flips it.
#pragma once

#include "CurvePoint.hpp"
#include "DrawContext.hpp"

#include <Widget.hpp>

#include <string>

class TextBool {
public:
    TextBool(DrawContext& context, bool& value, std::string label, vec2 pos, float scale);

    // True when the press flipped the switch.
    bool OnMouse(const DGL::Widget::MouseEvent& ev);
    void Draw();
    void SetScale(float newScale);
    std::string Text() const;

    DrawContext* context;
    bool* value;
    vec2 pos;
    float fontSize = 18.0f;
    float scale = 1.0f;
    std::string label;
    vec2 textSize{};
};
