/*
 * Writes a float as the shortest decimal text that reads back to it. The sign is written first,
 * and only the magnitude is formatted. Whole magnitudes below 2^24 take the integer path. The rest
 * go through to_chars in scientific form, are taken apart into a Decimal, and are laid out plain
 * or in E notation according to their exponent.
 */
#include "JsonNumberText.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace json::detail {

namespace {

// Twelve digits is room enough, since the shortest text of a float never needs more than nine.
struct Decimal {
    char digits[12];    // d1 d2 ... dn, no trailing zeros
    std::size_t count;
    int exponent;       // the value is d1.d2...dn x 10^exponent
};

// Takes apart the to_chars scientific text: 0.15f gives "1.5e-01", so the digits are "15" and the
// exponent is -1.
Decimal ShortestDecimal(float magnitude)
{
    char text[32];
    const char* end = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific).ptr;
    Decimal decimal{};
    const char* p = text;
    decimal.digits[decimal.count++] = *p++;
    if (*p == '.') {
        for (++p; *p != 'e'; ++p)
            decimal.digits[decimal.count++] = *p;
    }
    ++p;
    const bool negative = *p++ == '-';
    for (; p != end; ++p)
        decimal.exponent = decimal.exponent * 10 + (*p - '0');
    if (negative)
        decimal.exponent = -decimal.exponent;
    return decimal;
}

void AppendPlain(std::string& out, const Decimal& decimal)
{
    // Exponent -1 with digits 15 gives "0.", then no zeros, then "15": 0.15.
    if (decimal.exponent < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-decimal.exponent - 1), '0');
        out.append(decimal.digits, decimal.count);
        return;
    }
    const auto whole = static_cast<std::size_t>(decimal.exponent + 1);
    if (decimal.count <= whole) {
        out.append(decimal.digits, decimal.count);
        out.append(whole - decimal.count, '0');
        return;
    }
    // Digits 1235 with exponent 2 split after three: 123.5.
    out.append(decimal.digits, whole);
    out += '.';
    out.append(decimal.digits + whole, decimal.count - whole);
}

void AppendScientific(std::string& out, const Decimal& decimal)
{
    out += decimal.digits[0];
    out += '.';
    if (decimal.count > 1)
        out.append(decimal.digits + 1, decimal.count - 1);
    else
        out += '0';
    out += 'E';
    if (decimal.exponent < 0)
        out += '-';
    AppendInteger(out, std::abs(decimal.exponent));
}

}  // namespace

void AppendFloat(std::string& out, float value)
{
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // The sign comes from the sign bit, so -0.0 is written "-0".
    if (std::signbit(value))
        out += '-';
    const float magnitude = std::fabs(value);
    // Below 2^24 every integer is a float of its own, so its digits are already the shortest.
    if (magnitude < 16777216.0f && magnitude == std::trunc(magnitude)) {
        AppendInteger(out, static_cast<std::int32_t>(magnitude));
        return;
    }
    const Decimal decimal = ShortestDecimal(magnitude);
    if (decimal.exponent >= -6 && decimal.exponent <= 8)
        AppendPlain(out, decimal);
    else
        AppendScientific(out, decimal);
}

}  // namespace json::detail
