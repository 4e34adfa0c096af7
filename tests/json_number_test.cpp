/*
 * Checks how single numbers and booleans turn into text and back through json::Write and
 * json::Read. Float texts are pinned exactly, then about 300,000 finite floats are written, read
 * back and compared by bit pattern, so a lost sign of zero or a one-unit rounding slip fails. The
 * read tests list which texts each type accepts, the error code of each rejection, and what the
 * target holds afterwards, since the signed reader leaves part of a value behind and the unsigned
 * one does not.
 */
#include "Json.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using json::ErrorCode;

// Comparing bit patterns tells -0 from 0 and shows a last-bit difference a printed float could
// hide; failures print the pattern in hex.
std::uint32_t Bits(float value)
{
    return std::bit_cast<std::uint32_t>(value);
}

// The cases put plain notation from 0.000001 up to 999999940 and E notation at 9.9E-7 and below
// and at 1.0E9 and above; E notation keeps a digit after the point and has no plus sign, NaN and
// both infinities become null, and -0 keeps its sign. 24/255 gives the shortest digits that read
// back, 0.09411765.
TEST(JsonNumberText, FloatsAreWrittenInTheShortestPlainOrENotation)
{
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {1.0f, "1"},
        {-1.0f, "-1"},
        {0.2f, "0.2"},
        {0.00001f, "0.00001"},
        {-0.00001f, "-0.00001"},
        {24.0f / 255.0f, "0.09411765"},
        {123.456f, "123.456"},
        {100.0f, "100"},
        {0.0000025f, "0.0000025"},
        {0.00000099f, "9.9E-7"},
        {0.0000001f, "1.0E-7"},
        {std::nextafter(1e9f, 0.0f), "999999940"},
        {1e9f, "1.0E9"},
        {1.5e10f, "1.5E10"},
        {std::numeric_limits<float>::max(), "3.4028235E38"},
        {-std::numeric_limits<float>::max(), "-3.4028235E38"},
        {std::numeric_limits<float>::denorm_min(), "1.0E-45"},
        {0.000001f, "0.000001"},
        {16777215.0f, "16777215"},
        {16777216.0f, "16777216"},
        {1e8f, "100000000"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {std::numeric_limits<float>::quiet_NaN(), "null"},
        {inf, "null"},
        {-inf, "null"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(json::Write(c.value), c.text) << "bits " << std::hex << Bits(c.value);
}

// Both ends of the uint64 and int32 ranges come out as full decimal digits.
TEST(JsonNumberText, IntegersAndBooleansAreWrittenPlainly)
{
    EXPECT_EQ(json::Write(std::uint64_t{0}), "0");
    EXPECT_EQ(json::Write(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
    EXPECT_EQ(json::Write(std::int32_t{1}), "1");
    EXPECT_EQ(json::Write(std::numeric_limits<std::int32_t>::min()), "-2147483648");
    EXPECT_EQ(json::Write(true), "true");
    EXPECT_EQ(json::Write(false), "false");
}

// back starts at 12345, so a read that stores nothing fails the bit comparison unless the value
// itself is 12345.
void ExpectRoundTrip(float value)
{
    float back = 12345.0f;
    const json::Error error = json::Read(back, json::Write(value));
    ASSERT_FALSE(error) << json::Write(value);
    ASSERT_EQ(Bits(back), Bits(value)) << json::Write(value);
}

TEST(JsonNumberText, EveryFiniteFloatReadsBackBitForBit)
{
    std::vector<float> values = {
        -0.0f,
        0.0f,
        std::numeric_limits<float>::max(),
        -std::numeric_limits<float>::max(),
        std::numeric_limits<float>::min(),
        std::numeric_limits<float>::denorm_min(),
        std::nextafter(std::numeric_limits<float>::min(), 0.0f),  // largest subnormal
    };
    // Powers of ten and their neighbours, around both ends of plain notation and beyond.
    for (int e = -45; e <= 38; ++e) {
        // Each power of ten from 1e-45 to 1e38, its neighbours one unit below and above, and its
        // negation, so both notation switch points are crossed from each side.
        const float power = std::pow(10.0f, static_cast<float>(e));
        values.insert(values.end(), {power, std::nextafter(power, 0.0f), std::nextafter(power, std::numeric_limits<float>::infinity()), -power});
    }
    // The fixed seed gives the same values on every run; drawing any 32-bit pattern and dropping
    // infinities and NaNs covers subnormals and every exponent until the list holds 300,000
    // values.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<std::uint32_t> anyBits;
    while (values.size() < 300000) {
        const float value = std::bit_cast<float>(anyBits(random));
        if (std::isfinite(value))
            values.push_back(value);
    }
    for (float value : values)
        ExpectRoundTrip(value);
}

// Texts go to the nearest float: 16777217 lies exactly between 16777216 and 16777218 and goes to
// 16777216, whose last mantissa bit is even. 8e-46 is above half the smallest subnormal, so it
// rounds up to it, while 1e-46 and -7e-46 below would round to zero and fail; 0e-999 is exact zero
// and passes.
TEST(JsonNumberText, FloatTextsReadToTheNearestFloatOrFail)
{
    const float max = std::numeric_limits<float>::max();
    const struct {
        const char* text;
        float value;
    } accepted[] = {
        {"0", 0.0f},
        {"-0", -0.0f},
        {"0.1", 0.1f},
        {"-2.5e-3", -2.5e-3f},
        {"1E+2", 100.0f},
        {"1e2", 100.0f},
        {"0e-999", 0.0f},
        {"16777217", 16777216.0f},  // halfway: to even
        {"0.1000000000000000055511151231257827021181583404541015625", 0.1f},
        {"3.4028235E38", max},
        {"3.40282356e38", max},  // beyond the largest float, but nearer to it than to overflow
        {"1.0E-45", std::numeric_limits<float>::denorm_min()},
        {"8e-46", std::numeric_limits<float>::denorm_min()},
        {" \t\r\n7", 7.0f},
        {"5x", 5.0f},  // the outermost value ends at x
    };
    for (const auto& c : accepted) {
        float value = 99.0f;
        const json::Error error = json::Read(value, c.text);
        EXPECT_FALSE(error) << c.text;
        EXPECT_EQ(Bits(value), Bits(c.value)) << c.text;
    }

    // Rejected for breaking JSON number syntax, for not being a number, or for a value no float
    // holds: 3.4028236e38 is nearer to overflow than to the largest float, unlike 3.40282356e38
    // above.
    const char* rejected[] = {
        "+1", ".5", "1.", "-", "--1", "01", "-01", "00.5", "1e", "1e+", "1.5E-",
        "null", "NaN", "Infinity", "-Infinity", "true", "\"1\"",
        "3.4028236e38", "1e39", "-1e39", "1e-46", "-7e-46",
    };
    for (const char* text : rejected) {
        float value = 99.0f;
        EXPECT_EQ(json::Read(value, text).code, ErrorCode::parse_number_failure) << text;
        // 99 unchanged shows that a rejected float text stores nothing.
        EXPECT_EQ(value, 99.0f) << text;
    }
}

// The "scale" state and the settings file: a text read into an index that starts at 1. What
// the reader has taken in before it stops stays, as the JSON library leaves it.
TEST(JsonNumberText, SignedIntegerTexts)
{
    // The value column is what the target holds afterwards, starting from 1. A non-negative
    // exponent is applied when the result fits, so 2E1 gives 20 and -3e2 gives -300; a result past
    // int32, as 1e10 or 3e9, fails but keeps the digits before the e. Whitespace alone gives
    // unexpected_end, an empty text no_read_input.
    const struct {
        const char* text;
        std::int32_t value;
        ErrorCode code;
    } cases[] = {
        {"3", 3, ErrorCode::none},
        {" 2", 2, ErrorCode::none},
        {"\t\r\n4", 4, ErrorCode::none},
        {"5\n", 5, ErrorCode::none},
        {"3x", 3, ErrorCode::none},
        {"3 and more", 3, ErrorCode::none},
        {"9", 9, ErrorCode::none},
        {"0", 0, ErrorCode::none},
        {"-1", -1, ErrorCode::none},
        {"-0", 0, ErrorCode::none},
        {"1e0", 1, ErrorCode::none},
        {"2E1", 20, ErrorCode::none},
        {"1E+02", 100, ErrorCode::none},
        {"-3e2", -300, ErrorCode::none},
        {"0e99999", 0, ErrorCode::none},
        {"2147483647", 2147483647, ErrorCode::none},
        {"-2147483648", -2147483647 - 1, ErrorCode::none},
        {"2147483647e0", 2147483647, ErrorCode::none},
        // A digit after a leading zero is an error; that one digit stays, without the sign.
        {"05", 5, ErrorCode::parse_number_failure},
        {"007", 0, ErrorCode::parse_number_failure},
        {"0007", 0, ErrorCode::parse_number_failure},
        {"001", 0, ErrorCode::parse_number_failure},
        {"00", 0, ErrorCode::parse_number_failure},
        {"020", 2, ErrorCode::parse_number_failure},
        {"-05", 5, ErrorCode::parse_number_failure},
        {"-07", 7, ErrorCode::parse_number_failure},
        {"-00", 0, ErrorCode::parse_number_failure},
        {"09x", 9, ErrorCode::parse_number_failure},
        {"02147483648", 2, ErrorCode::parse_number_failure},
        {"3.5", 3, ErrorCode::parse_number_failure},
        {"0.5", 0, ErrorCode::parse_number_failure},
        // The digits before a broken or negative exponent are taken in.
        {"5e", 5, ErrorCode::parse_number_failure},
        {"1e+", 1, ErrorCode::parse_number_failure},
        {"4ex", 4, ErrorCode::parse_number_failure},
        {"2e-1", 2, ErrorCode::parse_number_failure},
        {"30e-1", 30, ErrorCode::parse_number_failure},
        {"10e-1", 10, ErrorCode::parse_number_failure},
        {"3e-0", 3, ErrorCode::parse_number_failure},
        {"1e10", 1, ErrorCode::parse_number_failure},
        {"3e9", 3, ErrorCode::parse_number_failure},
        {"", 1, ErrorCode::no_read_input},
        {"  ", 1, ErrorCode::unexpected_end},
        {"x", 1, ErrorCode::parse_number_failure},
        {"+1", 1, ErrorCode::parse_number_failure},
        {"-", 1, ErrorCode::parse_number_failure},
        {"-x", 1, ErrorCode::parse_number_failure},
        {".5", 1, ErrorCode::parse_number_failure},
        {"2147483648", 1, ErrorCode::parse_number_failure},
        {"-2147483649", 1, ErrorCode::parse_number_failure},
        {"99999999999999999999999", 1, ErrorCode::parse_number_failure},
        {"true", 1, ErrorCode::parse_number_failure},
    };
    for (const auto& c : cases) {
        std::int32_t value = 1;
        EXPECT_EQ(json::Read(value, c.text).code, c.code) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }

    // Extremes and small values read back exactly; back starts at 5, which is not in the list.
    for (const std::int32_t written : {0, 1, 3, 7, 10, -1, 2147483647, -2147483647 - 1}) {
        std::int32_t back = 5;
        EXPECT_FALSE(json::Read(back, json::Write(written))) << written;
        EXPECT_EQ(back, written);
    }
}

// "version" and "id": plain decimal digits, nothing else; a failed read leaves the value.
TEST(JsonNumberText, UnsignedIntegerTexts)
{
    const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    // Unlike the signed reader, any exponent, fraction or sign fails here even when the value is
    // whole, as 1e0 or 5000e-3, and 2^64 fails by one; the value column counts only for accepted
    // rows.
    const struct {
        const char* text;
        bool accepted;
        std::uint64_t value;
    } cases[] = {
        {"0", true, 0},
        {"7", true, 7},
        {" 12x", true, 12},
        {"18446744073709551615", true, max},
        {"18446744073709551616", false, 0},
        {"-1", false, 0},
        {"-0", false, 0},
        {"+1", false, 0},
        {"01", false, 0},
        {"007", false, 0},
        {"1.5", false, 0},
        {"1.0", false, 0},
        {"1e0", false, 0},
        {"1e2", false, 0},
        {"1E+02", false, 0},
        {"1e3", false, 0},
        {"1e19", false, 0},
        {"1e20", false, 0},
        {"10e-1", false, 0},
        {"5000e-3", false, 0},
        {"0e0", false, 0},
        {"5e", false, 0},
    };
    for (const auto& c : cases) {
        std::uint64_t value = 42;
        const json::Error error = json::Read(value, c.text);
        // !error is true on success, so it lines up with the accepted column.
        EXPECT_EQ(!error, c.accepted) << c.text;
        if (c.accepted) {
            EXPECT_EQ(value, c.value) << c.text;
        } else {
            EXPECT_EQ(error.code, ErrorCode::parse_number_failure) << c.text;
            EXPECT_EQ(value, 42u) << c.text;
        }
    }
}

}  // namespace
