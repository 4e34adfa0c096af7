// The one text form of numbers in every JSON text the system writes.
#pragma once

#include <charconv>
#include <concepts>
#include <string>

namespace json::detail {

// Shortest digits that read back as the same float, in plain notation for decimal
// exponents -6..8 and in E notation outside; "null" for NaN and the infinities.
void AppendFloat(std::string& out, float value);

template <std::integral Integer>
void AppendInteger(std::string& out, Integer value)
{
    char digits[24];
    char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

}  // namespace json::detail
