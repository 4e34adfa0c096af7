/*
 * Substitutes the first "{:.2f}" field of a format with the value in fixed notation to two
 * decimals, copying the text around it; a format without the field comes back unchanged.
 */
#include "ValueText.hpp"

#include <charconv>

std::string FormatValue(std::string_view format, float value)
{
    constexpr std::string_view field = "{:.2f}";
    const auto at = format.find(field);
    if (at == std::string_view::npos)
        return std::string(format);
    char digits[64];
    const auto written = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2);
    std::string text(format.substr(0, at));
    text.append(digits, written.ptr);
    text.append(format.substr(at + field.size()));
    return text;
}
