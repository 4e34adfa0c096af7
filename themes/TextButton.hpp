// A labelled button of the theme panel; the panel decides what a click on it means.
#pragma once

#include "DrawContext.hpp"
#include "ScaledRect.hpp"

#include <string>

class TextButton {
public:
    TextButton(DrawContext* context, std::string label, float scale);

    void Draw() const;

    DrawContext* context;
    ScaledRect rect;  // 67 × 12
    std::string label;
};
