// The eight editor scales the user picks from, as multipliers of the window's own factor.
#pragma once

#include <array>
#include <cstdint>

inline constexpr std::array<float, 8> kScaleFactors = {0.5f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f, 2.5f, 3.0f};
inline constexpr float kEditorWidth = 500.0f;
inline constexpr float kEditorHeight = 530.0f;

struct WindowSize {
    unsigned width;
    unsigned height;
    bool operator==(const WindowSize&) const = default;
};

// The window factor times the index's multiplier; an index outside the table multiplies by 1.
float EditorScale(double windowFactor, std::int32_t index);

// The editor's window in whole pixels at a scale, cut toward zero.
WindowSize EditorWindowSize(float scale);
