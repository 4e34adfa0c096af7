/*
 * Paints a whole editor frame: the background, a header with two centred titles, the panel's
 * shadow and the panel, then each widget in turn, with every unscaled size multiplied by the
 * editor scale. Before drawing, it takes any staged restored curve and, if uiIdle has not run
 * since the last frame, copies new scope samples itself. idleRan is cleared at the end, so the
 * next frame can tell again.
 */
#include "mainui.hpp"

#include "Shadow.hpp"

namespace {

// The panel behind the curve editor and the controls, unscaled.
constexpr float kPanelX = 10.0f;
constexpr float kPanelY = 70.0f;
constexpr float kPanelWidth = 480.0f;
constexpr float kPanelHeight = 450.0f;
constexpr float kPanelRadius = 15.0f;

void FillRect(NVGcontext* nvg, float x, float y, float w, float h, NVGcolor color)
{
    nvgBeginPath(nvg);
    nvgRect(nvg, x, y, w, h);
    nvgFillColor(nvg, color);
    nvgFill(nvg);
}

void CentredText(NVGcontext* nvg, const char* face, float size, float x, float y, NVGcolor color, const char* text)
{
    nvgFontFace(nvg, face);
    nvgFontSize(nvg, size);
    nvgFillColor(nvg, color);
    nvgTextAlign(nvg, NVG_ALIGN_CENTER | NVG_ALIGN_TOP);
    nvgTextLetterSpacing(nvg, 0.0f);
    nvgText(nvg, x, y, text, nullptr);
}

}  // namespace

void SkorvelUI::onNanoDisplay()
{
    // This keeps the scope moving when frames arrive without idle calls in between.
    if (!idleRan)
        CopyScope();
    // The restored curve is taken before the shaper draws, so no frame shows the curve it
    // replaces.
    TakeRestoredCurve();

    NVGcontext* nvg = drawContext.nvg;
    const Theme& theme = drawContext.theme;
    const float s = scale;
    const auto width = static_cast<float>(getWidth());
    const auto height = static_cast<float>(getHeight());

    FillRect(nvg, 0.0f, 0.0f, width, height, theme.background);
    FillRect(nvg, 0.0f, 0.0f, width, 60.0f * s, theme.headerBackground);
    CentredText(nvg, "beviet-reg", 18.0f * s, width / 2.0f, 6.0f * s, theme.font, "quillmoth");
    CentredText(nvg, "beviet-med", 40.0f * s, width / 2.0f, 16.0f * s, theme.font, "skorvel lite");

    // The shadow is drawn kShadowDrop lower than the panel and before it, so only its lower edge
    // shows.
    DrawShadow(drawContext, kPanelX * s, (kPanelY + kShadowDrop) * s, kPanelWidth * s, kPanelHeight * s,
               kPanelRadius * s);

    nvgBeginPath(nvg);
    nvgRoundedRect(nvg, kPanelX * s, kPanelY * s, kPanelWidth * s, kPanelHeight * s, kPanelRadius * s);
    nvgFillColor(nvg, theme.subBackground);
    nvgFill(nvg);

    params.Draw();
    // Besides painting, this refreshes the handle positions that pointer hit tests use.
    shaper.Draw();
    faderIn.Draw();
    faderOut.Draw();
    // Last, so that the open panel covers everything else.
    themeSelector.Draw();

    idleRan = false;
}
