#include "EditorScale.hpp"

#include "Json.hpp"

float EditorScale(double windowFactor, std::int32_t index)
{
    const auto factor = static_cast<float>(windowFactor);
    if (index < 0 || index >= static_cast<std::int32_t>(kScaleFactors.size()))
        return factor;
    return factor * kScaleFactors[static_cast<std::size_t>(index)];
}

std::int32_t ScaleIndexFromText(const char* text)
{
    std::int32_t index = kDefaultScaleIndex;
    // A number read before the reader stopped counts, whatever follows it.
    (void)json::Read(index, text);
    if (index < 0 || index >= static_cast<std::int32_t>(kScaleFactors.size()))
        return kDefaultScaleIndex;
    return index;
}
