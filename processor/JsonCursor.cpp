#include "JsonCursor.hpp"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

namespace json::detail {

namespace {

bool IsWhitespace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Far beyond any exponent that leaves a 64-bit integer intact, and small enough not to overflow.
constexpr int kExponentCap = 1000;

}  // namespace

struct Cursor::IntegerText {
    const char* start;     // the sign, or the first digit
    const char* digits;
    bool negative;
    bool leadingZero;
    std::uint64_t magnitude;
};

Cursor::Cursor(std::string_view text)
    : begin_(text.data()), pos_(text.data()), end_(text.data() + text.size())
{
}

bool Cursor::Fail(ErrorCode code, const char* at)
{
    error_ = {code, static_cast<std::size_t>(at - begin_)};
    return false;
}

void Cursor::SkipWhitespace()
{
    while (pos_ != end_ && IsWhitespace(*pos_))
        ++pos_;
}

bool Cursor::AtToken()
{
    SkipWhitespace();
    return pos_ != end_ || Fail(ErrorCode::unexpected_end, pos_);
}

bool Cursor::Open(char opening, ErrorCode missing)
{
    if (!AtToken())
        return false;
    if (*pos_ != opening)
        return Fail(missing, pos_);
    ++pos_;
    return true;
}

bool Cursor::CloseIf(char closing)
{
    SkipWhitespace();
    if (pos_ == end_ || *pos_ != closing)
        return false;
    ++pos_;
    return true;
}

Next Cursor::AfterValue(char closing)
{
    if (!AtToken())
        return Next::failed;
    if (*pos_ == ',') {
        ++pos_;
        return Next::member;
    }
    if (*pos_ == closing) {
        ++pos_;
        return Next::closed;
    }
    Fail(ErrorCode::expected_comma_or_end, pos_);
    return Next::failed;
}

bool Cursor::ReadKey(std::string_view& key)
{
    if (!AtToken())
        return false;
    if (*pos_ != '"')
        return Fail(ErrorCode::expected_quote, pos_);
    const char* start = ++pos_;
    const auto* quote = static_cast<const char*>(std::memchr(start, '"', static_cast<std::size_t>(end_ - start)));
    if (quote == nullptr)
        return Fail(ErrorCode::unexpected_end, end_);
    key = {start, static_cast<std::size_t>(quote - start)};
    pos_ = quote + 1;
    return true;
}

bool Cursor::FailUnknownKey(std::string_view key)
{
    return Fail(ErrorCode::unknown_key, key.data());
}

bool Cursor::ReadColon()
{
    if (!AtToken())
        return false;
    if (*pos_ != ':')
        return Fail(ErrorCode::expected_colon, pos_);
    ++pos_;
    return true;
}

bool Cursor::ReadBool(bool& value)
{
    if (!AtToken())
        return false;
    const std::string_view rest(pos_, static_cast<std::size_t>(end_ - pos_));
    if (rest.starts_with("true")) {
        value = true;
        pos_ += 4;
        return true;
    }
    if (rest.starts_with("false")) {
        value = false;
        pos_ += 5;
        return true;
    }
    return Fail(ErrorCode::expected_true_or_false, pos_);
}

bool Cursor::ScanDigits()
{
    const char* start = pos_;
    while (pos_ != end_ && IsDigit(*pos_))
        ++pos_;
    return pos_ != start;
}

bool Cursor::ReadFloat(float& value)
{
    if (!AtToken())
        return false;
    const char* start = pos_;
    if (*pos_ == '-')
        ++pos_;
    if (pos_ == end_ || !IsDigit(*pos_))
        return Fail(ErrorCode::parse_number_failure, pos_);
    if (*pos_ == '0') {
        ++pos_;
        if (pos_ != end_ && IsDigit(*pos_))
            return Fail(ErrorCode::parse_number_failure, pos_);
    } else {
        ScanDigits();
    }
    if (pos_ != end_ && *pos_ == '.') {
        ++pos_;
        if (!ScanDigits())
            return Fail(ErrorCode::parse_number_failure, pos_);
    }
    if (pos_ != end_ && (*pos_ == 'e' || *pos_ == 'E')) {
        ++pos_;
        if (pos_ != end_ && (*pos_ == '+' || *pos_ == '-'))
            ++pos_;
        if (!ScanDigits())
            return Fail(ErrorCode::parse_number_failure, pos_);
    }
    // from_chars rounds to nearest and reports both overflow and a non-zero value lost to zero.
    float parsed = 0.0f;
    if (std::from_chars(start, pos_, parsed).ec != std::errc())
        return Fail(ErrorCode::parse_number_failure, start);
    value = parsed;
    return true;
}

bool Cursor::ScanInteger(IntegerText& text, bool signAllowed)
{
    if (!AtToken())
        return false;
    text.start = pos_;
    text.negative = signAllowed && *pos_ == '-';
    if (text.negative)
        ++pos_;
    text.digits = pos_;
    text.magnitude = 0;
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    bool overflow = false;
    for (; pos_ != end_ && IsDigit(*pos_); ++pos_) {
        const auto digit = static_cast<std::uint64_t>(*pos_ - '0');
        overflow = overflow || text.magnitude > (kMax - digit) / 10;
        text.magnitude = text.magnitude * 10 + digit;
    }
    if (pos_ == text.digits)
        return Fail(ErrorCode::parse_number_failure, pos_);
    text.leadingZero = *text.digits == '0' && pos_ - text.digits > 1;

    if (pos_ != end_ && (*pos_ == 'e' || *pos_ == 'E')) {
        ++pos_;
        const bool negativeExponent = pos_ != end_ && *pos_ == '-';
        if (pos_ != end_ && (*pos_ == '+' || *pos_ == '-'))
            ++pos_;
        int exponent = 0;
        const char* exponentDigits = pos_;
        for (; pos_ != end_ && IsDigit(*pos_); ++pos_)
            exponent = std::min(exponent * 10 + (*pos_ - '0'), kExponentCap);
        if (pos_ == exponentDigits)
            return Fail(ErrorCode::parse_number_failure, pos_);
        for (int i = 0; i < exponent && text.magnitude != 0 && !overflow; ++i) {
            if (negativeExponent) {
                if (text.magnitude % 10 != 0)
                    return Fail(ErrorCode::parse_number_failure, text.start);
                text.magnitude /= 10;
            } else {
                overflow = text.magnitude > kMax / 10;
                text.magnitude *= 10;
            }
        }
    }
    if (overflow)
        return Fail(ErrorCode::parse_number_failure, text.start);
    return true;
}

// The value is already stored when these are found, as far as it was read.
bool Cursor::FinishInteger(const IntegerText& text)
{
    if (text.leadingZero)
        return Fail(ErrorCode::parse_number_failure, text.digits);
    if (pos_ != end_ && *pos_ == '.')
        return Fail(ErrorCode::parse_number_failure, pos_);
    return true;
}

bool Cursor::ReadUnsigned(std::uint64_t& value)
{
    IntegerText text{};
    if (!ScanInteger(text, false))
        return false;
    value = text.magnitude;
    return FinishInteger(text);
}

bool Cursor::ReadSigned(std::int32_t& value)
{
    IntegerText text{};
    if (!ScanInteger(text, true))
        return false;
    const std::uint64_t limit = text.negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
    if (text.magnitude > limit)
        return Fail(ErrorCode::parse_number_failure, text.start);
    const auto wide = static_cast<std::int64_t>(text.magnitude);
    value = static_cast<std::int32_t>(text.negative ? -wide : wide);
    return FinishInteger(text);
}

}  // namespace json::detail
