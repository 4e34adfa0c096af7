// The one-line text of a text slider or switch, drawn from its top-left corner.
#pragma once

#include "CurvePoint.hpp"
#include "DrawContext.hpp"

#include <string>

// Returns the size of the text's bounds, which is the control's hit area.
vec2 DrawControlText(const DrawContext& context, vec2 corner, float fontSize, const std::string& text);
