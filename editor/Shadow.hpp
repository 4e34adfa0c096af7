// The soft drop shadow under the editor's panels and boxes: the box's own size, fading out over
// 8 window pixels at every scale. The caller places the box, kShadowDrop · scale below what it
// shades.
#pragma once

#include "DrawContext.hpp"

inline constexpr float kShadowDrop = 4.0f;

void DrawShadow(const DrawContext& context, float x, float y, float w, float h, float radius);
