// The "scaling" drop-down of the theme panel: the eight editor scales, held as one index.
#pragma once

#include "DrawContext.hpp"
#include "EditorScale.hpp"
#include "ScaledRect.hpp"

#include <Widget.hpp>

#include <array>
#include <cstdint>

class ScaleDropdown {
public:
    struct MouseResult {
        bool changed = false;  // an entry was picked
        bool handled = false;  // the press was used
    };

    // One entry for each multiplier of kScaleFactors, in its order.
    static constexpr int kEntries = static_cast<int>(kScaleFactors.size());
    static constexpr std::array<const char*, kEntries> labels{"50%",  "100%", "125%", "150%",
                                                              "175%", "200%", "250%", "300%"};

    // The context is copied: the drop-down keeps the palette it was built with, whatever the
    // editor's theme becomes later.
    ScaleDropdown(const DrawContext& context, float scale);

    void Draw();
    MouseResult OnMouse(const DGL::Widget::MouseEvent& ev);
    void SetScale(float s);

    DrawContext context;
    ScaledRect box;  // 116 × 21
    vec2 listPos{0.0f, 0.0f};
    bool open = false;
    bool measured = false;
    std::array<float, kEntries> labelHeights{};
    float listWidth = 0.0f;
    float listHeight = 0.0f;
    bool disabled = false;
    std::int32_t selectedIndex = kDefaultScaleIndex;  // always an entry's index

private:
    void Measure();
    float ListLeft() const;
    bool InList(float x, float y) const;
    int EntryAt(float y) const;
};
