// A vertical level fader in dB. The editor moves its value while it is dragged; the fader
// itself starts and ends the drag and resets its value on a double click.
#pragma once

#include "CurvePoint.hpp"
#include "DrawContext.hpp"
#include "UIData.hpp"

#include <Widget.hpp>

#include <cstdint>
#include <string>

class Fader {
public:
    struct MouseResult {
        bool handled = false;
        bool reset = false;
        bool begin = false;
        bool end = false;
    };

    // Gives param the dB format and puts it at defaultValue (dB).
    Fader(DrawContext& context, FloatParam& param, std::string label, vec2 pos, vec2 size, float defaultValue,
          bool valueBoxLeft, float scale);

    MouseResult onMouse(const DGL::Widget::MouseEvent& ev);
    MouseResult onMouse(const DGL::Widget::MouseEvent& ev, std::int64_t now);
    void Draw();
    void SetScale(float newScale);
    // Top-left corner of the value box shown while dragging, beside the pointer.
    vec2 ValueBoxCorner() const;

    DrawContext* context;
    vec2 scaledSize{};
    vec2 scaledPos{};
    vec2 pos;
    vec2 size;
    vec2 pointer{};
    FloatParam* param;
    float defaultValue;
    std::string label;
    bool dragging = false;
    bool valueBoxLeft;
    std::int64_t lastRelease = 0;
    float knobSize = 8.0f;
    float scale = 1.0f;
};
