/*
 * Carries out the token steps of the JSON reader over one span of characters: whitespace,
 * structural characters, keys, booleans and three number forms. Each step begins with AtToken, so
 * running out of text becomes unexpected_end. Every failure goes through Fail, which records a
 * code with the byte offset and returns false, so callers can chain steps with && and ||. Numbers
 * are checked character by character before anything is stored. ReadSigned alone stores part of a
 * value before it fails.
 */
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

// Far beyond any exponent that leaves a 32-bit integer intact, and small enough not to overflow.
constexpr int kExponentCap = 1000;

// Accepts magnitudes up to 2^31 when negative and 2^31 - 1 otherwise, the int32 range. Negating in
// 64 bits keeps -2147483648 from overflowing on the way. On false the value is left untouched.
bool StoreSigned(std::int32_t& value, std::uint64_t magnitude, bool negative)
{
    const std::uint64_t limit = negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
    if (magnitude > limit)
        return false;
    const auto wide = static_cast<std::int64_t>(magnitude);
    value = static_cast<std::int32_t>(negative ? -wide : wide);
    return true;
}

}  // namespace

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
    // Skips whitespace before any token. Reaching the end is itself the failure, recorded at the
    // end offset.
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
    // Unlike Open, this records no error when the character is absent or the text ends. The caller
    // goes on to read a key or value, and that step reports the problem.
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
    // The key ends at the next double quote within the text, so a backslash-escaped quote ends it
    // early. With no quote left, the error is placed at the end.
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
    // Only the literal is matched, not what follows it: in "truex" the x is left for the next
    // step, which fails on it.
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
    // These checks apply JSON's number grammar, so "01", "1." and ".5" fail here. They also fix
    // where the span handed to from_chars ends.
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

// A first digit 0 is the whole number; the caller decides what a digit after it means.
bool Cursor::ScanMagnitude(std::uint64_t& magnitude)
{
    if (pos_ == end_ || !IsDigit(*pos_))
        return Fail(ErrorCode::parse_number_failure, pos_);
    const char* start = pos_;
    magnitude = 0;
    if (*pos_ == '0') {
        ++pos_;
        return true;
    }
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    for (; pos_ != end_ && IsDigit(*pos_); ++pos_) {
        const auto digit = static_cast<std::uint64_t>(*pos_ - '0');
        // The check comes before the multiply, so the sum never wraps. The 20-digit
        // 18446744073709551616 fails at its last digit and is reported at the number's start.
        if (magnitude > (kMax - digit) / 10)
            return Fail(ErrorCode::parse_number_failure, start);
        magnitude = magnitude * 10 + digit;
    }
    return true;
}

bool Cursor::ReadUnsigned(std::uint64_t& value)
{
    if (!AtToken())
        return false;
    std::uint64_t magnitude = 0;
    if (!ScanMagnitude(magnitude))
        return false;
    // Only plain digits: a leading zero, a fraction or an exponent fails and stores nothing.
    if (pos_ != end_ && (IsDigit(*pos_) || *pos_ == '.' || *pos_ == 'e' || *pos_ == 'E'))
        return Fail(ErrorCode::parse_number_failure, pos_);
    value = magnitude;
    return true;
}

// Read as the JSON library reads a signed integer, since the scale texts keep whatever it
// leaves, error or not: "3.5" leaves 3, "5e" and "2e-1" leave the 5 and the 2. Only a
// positive exponent is applied ("2E1" is 20).
bool Cursor::ReadSigned(std::int32_t& value)
{
    if (!AtToken())
        return false;
    const char* start = pos_;
    // Unlike ReadUnsigned, a leading minus is taken; "-0" stores 0.
    const bool negative = *pos_ == '-';
    if (negative)
        ++pos_;
    std::uint64_t magnitude = 0;
    if (!ScanMagnitude(magnitude))
        return false;
    // The value is stored before the rest is examined. That is what leaves 3 in place when "3.5"
    // then fails at the point.
    if (!StoreSigned(value, magnitude, negative))
        return Fail(ErrorCode::parse_number_failure, start);
    if (pos_ == end_)
        return true;
    if (IsDigit(*pos_)) {
        // After a leading zero the library leaves the one digit that follows, without the sign:
        // "05" and "-05" leave 5, "007" leaves 0, "020" leaves 2. A read error all the same.
        value = *pos_ - '0';
        return Fail(ErrorCode::parse_number_failure, pos_);
    }
    if (*pos_ == '.')
        return Fail(ErrorCode::parse_number_failure, pos_);
    // Any other character, such as a comma, brace or space, ends the number for the caller to
    // handle.
    if (*pos_ != 'e' && *pos_ != 'E')
        return true;

    ++pos_;
    if (pos_ != end_ && *pos_ == '-')
        return Fail(ErrorCode::parse_number_failure, pos_);
    if (pos_ != end_ && *pos_ == '+')
        ++pos_;
    int exponent = 0;
    const char* exponentDigits = pos_;
    for (; pos_ != end_ && IsDigit(*pos_); ++pos_)
        exponent = std::min(exponent * 10 + (*pos_ - '0'), kExponentCap);
    if (pos_ == exponentDigits)
        return Fail(ErrorCode::parse_number_failure, pos_);
    // A zero magnitude skips the loop, so "0e999" is 0. Each step fails once past 2^31, which
    // keeps the product far inside 64 bits: "3e9" fails at 3000000000 and leaves 3.
    for (int i = 0; i < exponent && magnitude != 0; ++i) {
        magnitude *= 10;
        if (magnitude > std::uint64_t{1} << 31)
            return Fail(ErrorCode::parse_number_failure, start);
    }
    // The loop bound is the negative limit; this final store applies the limit for the actual
    // sign.
    return StoreSigned(value, magnitude, negative) || Fail(ErrorCode::parse_number_failure, start);
}

}  // namespace json::detail
