// A continuous parameter between its normalised position and its natural units, and the text
// that shows it.
#pragma once

#include "UIData.hpp"

#include <string>
#include <string_view>

inline float NaturalValue(const FloatParam& param)
{
    return (param.max - param.min) * param.value + param.min;
}

inline float NormalisedValue(const FloatParam& param, float natural)
{
    return (natural - param.min) / (param.max - param.min);
}

// Renders value in place of the format's "{:.2f}" field (fixed, two decimals, whatever the
// locale) and keeps the rest of the format as literal text. The parameter formats use no other
// field.
std::string FormatValue(std::string_view format, float value);

inline std::string ValueText(const FloatParam& param)
{
    return FormatValue(param.format, NaturalValue(param));
}
