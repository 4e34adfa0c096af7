// The eight editor scales the user picks from, as multipliers of the window's own factor.
#pragma once

#include "DistrhoPluginInfo.h"

#include <array>
#include <cstdint>

inline constexpr std::array<float, 8> kScaleFactors = {0.5f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f, 2.5f, 3.0f};
inline constexpr std::int32_t kDefaultScaleIndex = 1;  // 100 %

// The window at scale 1: the size the kit is compiled with.
inline constexpr float kEditorWidth = DISTRHO_UI_DEFAULT_WIDTH;
inline constexpr float kEditorHeight = DISTRHO_UI_DEFAULT_HEIGHT;

constexpr bool IsScaleIndex(std::int32_t index)
{
    return index >= 0 && index < static_cast<std::int32_t>(kScaleFactors.size());
}

struct WindowSize {
    unsigned width;
    unsigned height;
    bool operator==(const WindowSize&) const = default;
};

// The window factor times the index's multiplier; an index outside the table multiplies by 1.
float EditorScale(double windowFactor, std::int32_t index);

// The editor's window in whole pixels at a scale, cut toward zero.
WindowSize EditorWindowSize(float scale);
