#include "Shadow.hpp"

void DrawShadow(const DrawContext& context, float x, float y, float w, float h, float radius)
{
    NVGcontext* vg = context.nvg;
    const NVGpaint paint = nvgBoxGradient(vg, x, y, w, h, radius, 8.0f, context.theme.shadow, nvgRGBA(0, 0, 0, 0));
    nvgBeginPath(vg);
    nvgRect(vg, x - 8.0f, y - 8.0f, w + 16.0f, h + 16.0f);
    nvgFillPaint(vg, paint);
    nvgFill(vg);
}
