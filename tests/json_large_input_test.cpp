// Texts far larger or deeper than any the system writes still read in one pass.
#include "Json.hpp"
#include "PointsState.hpp"
#include "Theme.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using json::ErrorCode;

// 50u << 20 is 50 × 1,048,576 = 52,428,800 characters, the unit the texts below are sized in.
constexpr std::size_t kFiftyMegabytes = 50u << 20;

TEST(JsonLargeInput, FiftyMegabytesOfWhitespaceBetweenTokens)
{
    // Two gaps of 26,214,400 spaces, one after a member and one inside the array, so the
    // whitespace between tokens is skipped both in an object and in an array.
    const std::string gap(kFiftyMegabytes / 2, ' ');
    const std::string text = "{\"version\":3," + gap + "\"points\":[{\"id\":4}" + gap + "]}";
    PointsState state;
    ASSERT_FALSE(json::Read(state, text));
    EXPECT_EQ(state.version, 3u);
    ASSERT_EQ(state.points.size(), 1u);
    EXPECT_EQ(state.points[0].id, 4u);
}

TEST(JsonLargeInput, FiftyMegabytesInOneToken)
{
    // The key's closing quote never comes, so the reader runs through all 50 MiB to the end; once
    // the key is closed and given a value, it is read in full and then rejected by name.
    const std::string longKey = "{\"" + std::string(kFiftyMegabytes, 'k');
    ThemeExport stored{};
    EXPECT_EQ(json::Read(stored, longKey).code, ErrorCode::unexpected_end);
    EXPECT_EQ(json::Read(stored, longKey + "\":{}}").code, ErrorCode::unknown_key);

    // The 5 sits after 52,428,800 zeros, so the value is far below the smallest float and fails as
    // a short underflowing text does, not read as zero; with the 2 first and the zeros after it,
    // the digits read as 0.2f.
    const std::string longNumber = "{\"knob\":{\"r\":0." + std::string(kFiftyMegabytes, '0') + "5}}";
    EXPECT_EQ(json::Read(stored, longNumber).code, ErrorCode::parse_number_failure);
    const std::string longDigits = "{\"knob\":{\"r\":0.2" + std::string(kFiftyMegabytes, '0') + "}}";
    ASSERT_FALSE(json::Read(stored, longDigits));
    EXPECT_EQ(stored.knob.r, 0.2f);
}

TEST(JsonLargeInput, MillionPointArray)
{
    constexpr std::size_t kCount = 1'000'000;
    std::string text = "[";
    for (std::size_t i = 0; i < kCount; ++i)
        text += (i == 0 ? "{\"id\":" : ",{\"id\":") + std::to_string(i) + "}";
    text += "]";

    CurvePoints points;
    ASSERT_FALSE(json::Read(points, text));
    ASSERT_EQ(points.size(), kCount);
    EXPECT_EQ(points.back().id, kCount - 1);

    PointsState state;
    ASSERT_FALSE(json::Read(state, "{\"points\":" + text + "}"));
    EXPECT_EQ(state.points.size(), kCount);
}

TEST(JsonLargeInput, DeepNestingFailsAtTheFirstLevelTooMany)
{
    // 6,553,600 opening brackets: array elements must be objects, so the second bracket, at
    // position 1, is rejected before any nesting; a pos object likewise needs a quoted key, not
    // another brace.
    const std::string deep(kFiftyMegabytes / 8, '[');
    CurvePoints points;
    const json::Error error = json::Read(points, deep);
    EXPECT_EQ(error.code, ErrorCode::expected_brace);
    EXPECT_EQ(error.position, 1u);

    PointsState state;
    EXPECT_EQ(json::Read(state, "{\"points\":[{\"pos\":" + std::string(kFiftyMegabytes / 8, '{')).code,
        ErrorCode::expected_quote);
}

}  // namespace
