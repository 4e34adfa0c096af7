/*
 * Combines the window factor with the chosen scale index, and turns a scale into the window size.
 */
#include "EditorScale.hpp"

#include <cmath>

float EditorScale(double windowFactor, std::int32_t index)
{
    const auto factor = static_cast<float>(windowFactor);
    if (!IsScaleIndex(index))
        return factor;
    return factor * kScaleFactors[static_cast<std::size_t>(index)];
}

WindowSize EditorWindowSize(float scale)
{
    // trunc cuts toward zero, so a width of 900.9 pixels becomes 900.
    return {static_cast<unsigned>(std::trunc(kEditorWidth * scale)), static_cast<unsigned>(std::trunc(kEditorHeight * scale))};
}
