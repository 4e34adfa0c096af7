/*
 * Paints a drop shadow as a box gradient from the theme's shadow colour to transparent.
 */
#include "Shadow.hpp"

namespace {

constexpr float kFeather = 8.0f;  // window pixels

}  // namespace

void DrawShadow(const DrawContext& context, float x, float y, float w, float h, float radius)
{
    NVGcontext* vg = context.nvg;
    const NVGpaint paint =
        nvgBoxGradient(vg, x, y, w, h, radius, kFeather, context.theme.shadow, nvgRGBA(0, 0, 0, 0));
    nvgBeginPath(vg);
    // The rectangle is grown by the feather on each side so the fade is not cut off: a 70 x 20 box
    // fills 86 x 36.
    nvgRect(vg, x - kFeather, y - kFeather, w + 2.0f * kFeather, h + 2.0f * kFeather);
    nvgFillPaint(vg, paint);
    nvgFill(vg);
}
