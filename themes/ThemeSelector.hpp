// The theme panel: the "themes" toggle and the floating "theme editor" with the grid of
// editable colours, their channel sliders, the theme file buttons and the scale drop-down.
// It edits the editor's live theme in place and reports everything else through its results.
#pragma once

#include "DrawContext.hpp"
#include "RGBASlider.hpp"
#include "ScaleDropdown.hpp"
#include "TextButton.hpp"

#include <Widget.hpp>

#include <array>
#include <cstdint>

class ThemeSelector {
public:
    struct MouseResult {
        bool consumed = false;  // no other widget sees the event
        bool saveClicked = false;
        bool loadClicked = false;
        bool scaleChanged = false;
    };

    static constexpr int kColorCount = 16;

    ThemeSelector(DrawContext* context, float scale);

    void Draw();
    MouseResult OnMouse(const DGL::Widget::MouseEvent& ev);
    // True when the panel moved or a colour channel changed.
    bool OnMotion(const DGL::Widget::MotionEvent& ev);
    void SetScale(float s);

    DrawContext* context;
    bool open = false;
    vec2 pos{0.0f, 0.0f};  // window pixels; set when the panel opens
    std::array<RGBASlider, 4> sliders;  // r, g, b, a
    TextButton saveButton;
    TextButton loadButton;
    ScaleDropdown scaleDropdown;
    bool titleDragging = false;
    std::array<DGL::Color*, kColorCount> colors;  // into context->theme, in grid order
    float scale;
    std::int32_t selected = 0;

private:
    void Relayout();
    void DrawPanel();
    bool InsidePanelRect(float x, float y, float left, float top, float width, float height) const;
    int CellAt(float x, float y) const;
};
