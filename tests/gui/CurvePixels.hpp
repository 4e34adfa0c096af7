// Where the curve editor drew the curve's line, read back from the editor's pixels.
#pragma once

#include "X11Screen.hpp"

#include <cstdint>

// Whether the line crosses column x within 3 pixels of row y: its colours run from green to
// cyan in the default theme, which neither the background, the grid, the points nor the
// handles have.
inline bool CurveDrawnNear(const WindowImage& image, int x, int y)
{
    for (int row = y - 3; row <= y + 3; ++row) {
        const std::uint32_t pixel = image.At(x, row);
        const int red = static_cast<int>(pixel >> 16);
        const int green = static_cast<int>((pixel >> 8) & 0xFF);
        if (green > 0x90 && green - red > 0x70)
            return true;
    }
    return false;
}
