/*
 * Runs the theme panel. A "themes" label toggles open a floating editor with 16 colour cells, four
 * channel sliders for the selected cell, two file buttons and a scale drop-down. The cells point
 * straight into the context's live theme, so moving a slider in OnMotion recolours everything
 * drawn afterwards. OnMouse opens the panel, starts title and slider drags and routes events to
 * the drop-down. It reports button clicks and scale changes only through its result. Geometry is
 * stored unscaled, and Relayout must follow any change of pos or scale so that child widgets keep
 * their window positions.
 */
#include "ThemeSelector.hpp"

#include "PanelText.hpp"
#include "PointerEvent.hpp"
#include "Shadow.hpp"

namespace {

// Member pointers in grid order. Cell i sits at column i % 7 and row i / 7, so the 16 cells fill
// rows of 7, 7 and 2.
constexpr DGL::Color Theme::*kEditable[ThemeSelector::kColorCount] = {
    &Theme::background,         &Theme::subBackground,        &Theme::hoverBackground,
    &Theme::nodeBackground,     &Theme::nodeBackground2,      &Theme::faderLayer1,
    &Theme::faderLayer2,        &Theme::checkboxSwitch,       &Theme::shaperVLine,
    &Theme::shaperHLine,        &Theme::shaperShapeGradStart, &Theme::shaperShapeGradEnd,
    &Theme::shaperDot,          &Theme::shaperCurveDot,       &Theme::shaperHighlitedDot,
    &Theme::font,
};

// Panel geometry, unscaled, relative to the panel's origin.
constexpr float kWidth = 400.0f;
constexpr float kHeight = 360.0f;
constexpr float kTitleHeight = 27.0f;
constexpr vec2 kCloseSquare{376.0f, 3.0f};
constexpr float kCloseSize = 20.0f;
// Cell i's top-left is kFirstCell plus kCellPitch times its column and row. For example, cell 9
// (column 2, row 1) starts at (128, 104) and spans 38.
constexpr vec2 kFirstCell{22.0f, 51.0f};
constexpr float kCellPitch = 53.0f;
constexpr float kCellSize = 38.0f;
constexpr int kCellsPerRow = 7;
constexpr vec2 kSliderOffsets[4] = {{34.0f, 215.0f}, {34.0f, 238.0f}, {34.0f, 262.0f}, {34.0f, 285.0f}};
constexpr vec2 kSaveOffset{128.0f, 32.0f};
constexpr vec2 kLoadOffset{205.0f, 32.0f};
constexpr vec2 kDropdownOffset{142.0f, 316.0f};
// Where the panel's top-left lands each time it opens, scaled: at scale 2 that is (100, 240).
constexpr vec2 kOpenedAt{50.0f, 120.0f};
constexpr float kCornerRadius = 6.0f;  // window pixels at every scale

// The toggle, in unscaled window coordinates.
constexpr vec2 kToggleText{435.0f, 30.0f};
constexpr vec2 kToggleFrom{400.0f, 20.0f};
constexpr vec2 kToggleTo{470.0f, 50.0f};

}  // namespace

// Each pointer aims at a field of context->theme, so assigning a new palette into that theme keeps
// them valid.
ThemeSelector::ThemeSelector(DrawContext* drawContext, float s)
    : context(drawContext),
      sliders{RGBASlider(drawContext, "r", s), RGBASlider(drawContext, "g", s), RGBASlider(drawContext, "b", s),
              RGBASlider(drawContext, "a", s)},
      saveButton(drawContext, "save to file", s),
      loadButton(drawContext, "load from file", s),
      scaleDropdown(*drawContext, s),
      colors{},
      scale(s)
{
    for (int i = 0; i < kColorCount; ++i)
        colors[i] = &(context->theme.*kEditable[i]);
}

// pos is left as it is, so the panel stays where it was in window pixels. Only the children are
// rescaled and then re-placed around it.
void ThemeSelector::SetScale(float s)
{
    scale = s;
    for (RGBASlider& slider : sliders)
        slider.bar.SetScale(s);
    saveButton.rect.SetScale(s);
    loadButton.rect.SetScale(s);
    scaleDropdown.SetScale(s);
    Relayout();
}

void ThemeSelector::Relayout()
{
    // Maps an unscaled offset to window pixels. With pos (100, 240) and scale 2, the save button's
    // (128, 32) lands at (356, 304).
    const auto at = [&](vec2 offset) { return vec2{pos.x + offset.x * scale, pos.y + offset.y * scale}; };
    for (int i = 0; i < 4; ++i)
        sliders[i].bar.PlaceAt(at(kSliderOffsets[i]));
    saveButton.rect.PlaceAt(at(kSaveOffset));
    loadButton.rect.PlaceAt(at(kLoadOffset));
    scaleDropdown.box.PlaceAt(at(kDropdownOffset));
}

// Both edges count as inside, and the rectangle is given unscaled, relative to pos.
bool ThemeSelector::InsidePanelRect(float x, float y, float left, float top, float width, float height) const
{
    const float x0 = pos.x + left * scale;
    const float y0 = pos.y + top * scale;
    return x >= x0 && x <= x0 + width * scale && y >= y0 && y <= y0 + height * scale;
}

int ThemeSelector::CellAt(float x, float y) const
{
    // The pitch of 53 exceeds the cell size of 38, so cells never overlap. A point in a gap
    // between them yields -1.
    for (int i = 0; i < kColorCount; ++i) {
        const float left = kFirstCell.x + kCellPitch * static_cast<float>(i % kCellsPerRow);
        const float top = kFirstCell.y + kCellPitch * static_cast<float>(i / kCellsPerRow);
        if (InsidePanelRect(x, y, left, top, kCellSize, kCellSize))
            return i;
    }
    return -1;
}

ThemeSelector::MouseResult ThemeSelector::OnMouse(const DGL::Widget::MouseEvent& ev)
{
    const auto [x, y] = PointerPosition(ev.pos);
    const bool left = IsLeftButton(ev);
    MouseResult result;

    // While the panel is closed, only a left press on the toggle is taken. Opening resets pos, so
    // a dragged panel reappears at kOpenedAt.
    if (!open) {
        const bool onToggle = x >= kToggleFrom.x * scale && x <= kToggleTo.x * scale && y >= kToggleFrom.y * scale &&
                              y <= kToggleTo.y * scale;
        if (left && ev.press && onToggle) {
            open = true;
            pos = {kOpenedAt.x * scale, kOpenedAt.y * scale};
            Relayout();
            result.consumed = true;
        }
        return result;
    }

    // Any release, anywhere and of any button, ends every drag.
    if (!ev.press) {
        titleDragging = false;
        for (RGBASlider& slider : sliders)
            slider.dragging = false;
    } else {
        // The close square lies inside the title strip, so pressing it also starts a drag. The
        // close branch below then cancels it.
        if (InsidePanelRect(x, y, 0.0f, 0.0f, kWidth, kTitleHeight))
            titleDragging = true;
        if (left) {
            const DGL::Color& color = *colors[selected];
            for (int channel = 0; channel < 4; ++channel) {
                // Knobs are tested against the selected colour's current values, and more than one
                // bar can be grabbed by the same press.
                if (sliders[channel].KnobHit(x, y, color.rgba[channel])) {
                    sliders[channel].dragging = true;
                    result.consumed = true;
                }
            }
        }
    }

    // The drop-down sees every event while the panel is open, even one outside it.
    const ScaleDropdown::MouseResult dropdown = scaleDropdown.OnMouse(ev);
    result.scaleChanged = dropdown.changed;
    result.consumed = result.consumed || dropdown.changed || dropdown.handled;

    // Outside the panel the result keeps only what the sliders and the drop-down claimed. Inside
    // it, the event is always consumed.
    if (!InsidePanelRect(x, y, 0.0f, 0.0f, kWidth, kHeight))
        return result;
    result.consumed = true;
    // Closing happens on a press or a release of any button.
    if (InsidePanelRect(x, y, kCloseSquare.x, kCloseSquare.y, kCloseSize, kCloseSize)) {
        open = false;
        titleDragging = false;
    } else if (left && !ev.press && saveButton.rect.Contains(x, y)) {
        result.saveClicked = true;
    } else if (left && !ev.press && loadButton.rect.Contains(x, y)) {
        result.loadClicked = true;
    } else if (const int cell = CellAt(x, y); left && ev.press && cell >= 0) {
        selected = cell;
    }
    return result;
}

bool ThemeSelector::OnMotion(const DGL::Widget::MotionEvent& ev)
{
    if (titleDragging) {
        // The pointer holds the middle of the title strip's top edge.
        const vec2 pointer = PointerPosition(ev.pos);
        // For example, a pointer at (300, 150) at scale 1 puts pos at (100, 150).
        pos = {pointer.x - kWidth / 2.0f * scale, pointer.y};
        Relayout();
        return true;
    }
    // Two bars can be grabbed at once; the first of them takes the motion.
    for (int channel = 0; channel < 4; ++channel) {
        if (sliders[channel].dragging) {
            // The value is written straight into the live theme.
            colors[selected]->rgba[channel] = sliders[channel].ValueAt(ev.pos.getX());
            return true;
        }
    }
    return false;
}

void ThemeSelector::Draw()
{
    // The toggle label is drawn whether or not the panel is open.
    DrawPanelText(context->nvg, "beviet-reg", 20.0f * scale, NVG_ALIGN_CENTER | NVG_ALIGN_MIDDLE, context->theme.font,
                  kToggleText.x * scale, kToggleText.y * scale, "themes");
    if (open)
        DrawPanel();
}

void ThemeSelector::DrawPanel()
{
    NVGcontext* vg = context->nvg;
    const Theme& theme = context->theme;
    const float s = scale;
    const float x = pos.x;
    const float y = pos.y;
    const float w = kWidth * s;
    const float h = kHeight * s;

    // The shadow's radius is window pixels at every scale.
    DrawShadow(*context, x, y + kShadowDrop * s, w, h, 1.0f);

    const auto fillRounded = [&](vec2 offset, vec2 size, float radius, const DGL::Color& color) {
        nvgBeginPath(vg);
        // The radius is passed as given. kCornerRadius stays 6 window pixels at every scale, while
        // the cells pass 2 × s.
        nvgRoundedRect(vg, x + offset.x * s, y + offset.y * s, size.x * s, size.y * s, radius);
        nvgFillColor(vg, color);
        nvgFill(vg);
    };
    fillRounded({0.0f, 0.0f}, {kWidth, kHeight}, kCornerRadius, theme.nodeBackground2);
    fillRounded({0.0f, 0.0f}, {kWidth, kTitleHeight}, kCornerRadius, theme.nodeBackground);
    fillRounded(kCloseSquare, {kCloseSize, kCloseSize}, kCornerRadius, theme.checkboxOffBg);
    DrawPanelText(vg, "beviet-reg", 20.0f * s, NVG_ALIGN_CENTER | NVG_ALIGN_MIDDLE, theme.font, x + w / 2.0f,
                  y + kTitleHeight / 2.0f * s, "theme editor");

    for (int i = 0; i < kColorCount; ++i) {
        const vec2 cell{kFirstCell.x + kCellPitch * static_cast<float>(i % kCellsPerRow),
                        kFirstCell.y + kCellPitch * static_cast<float>(i / kCellsPerRow)};
        fillRounded(cell, {kCellSize, kCellSize}, 2.0f * s, *colors[i]);
        nvgStrokeWidth(vg, 2.0f * s);
        // The selected cell is outlined in pink and every other cell in white.
        nvgStrokeColor(vg, i == selected ? nvgRGBA(255, 0, 100, 255) : nvgRGBA(255, 255, 255, 255));
        nvgStroke(vg);
    }

    // The backing strip behind the four sliders.
    fillRounded({11.0f, 202.0f}, {376.0f, 101.0f}, 2.0f, theme.nodeBackground);
    const DGL::Color& color = *colors[selected];
    for (int channel = 0; channel < 4; ++channel) {
        const auto [from, to] = ChannelBarEnds(color, channel);
        sliders[channel].Draw(from, to, color.rgba[channel]);
    }
    // The buttons and the drop-down are drawn last, over the panel fill.
    saveButton.Draw();
    loadButton.Draw();
    scaleDropdown.Draw();
}
