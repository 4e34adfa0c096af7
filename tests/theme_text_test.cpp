/*
 * Tests the JSON text form of ThemeExport: the compact text of the default palette, bit-exact
 * round trips, and reading the same members laid out differently, reordered or repeated. Rejected
 * texts are checked by error code and byte position. Every read starts from a record filled with
 * one value, so channels the text leaves out, or never reaches before an error, are seen to keep
 * that value.
 */
#include "Json.hpp"
#include "Theme.hpp"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using json::ErrorCode;
using Channels = std::array<std::uint32_t, 84>;

// Raw channel words, so comparisons catch differences that == on floats would hide.
Channels Bits(const ThemeExport& stored)
{
    return std::bit_cast<Channels>(stored);
}

// A record whose every channel differs from the defaults, as a reader's caller prepares it.
ThemeExport Filled(float value)
{
    // Every float is set to value; the bit_cast requires ThemeExport to be exactly 84 floats.
    std::array<float, 84> channels;
    channels.fill(value);
    return std::bit_cast<ThemeExport>(channels);
}

TEST(ThemeText, DefaultPaletteIsWrittenCompactly)
{
    const std::string text = DefaultThemeText();
    EXPECT_EQ(text, json::Write(ThemeExport(Theme{})));
    // The whole default text is 1372 bytes with no whitespace, and numbers are written in short
    // forms such as 1 and 0.2.
    EXPECT_EQ(text.size(), 1372u);
    EXPECT_TRUE(text.starts_with(R"({"background":{"r":0.09411765,"g":0.101960786,"b":0.101960786,"a":1},)"
                                 R"("subBackground":{"r":0.10980392,)"))
        << text;
    EXPECT_TRUE(text.ends_with(R"(,"font":{"r":0.84313726,"g":0.84313726,"b":0.84313726,"a":1}})")) << text;
    EXPECT_NE(text.find(R"("shaperShapeGradEnd":{"r":0.2,"g":0.9764706,"b":0.9764706,"a":1},"shaperDot")"),
        std::string::npos);
}

TEST(ThemeText, WrittenThemesReadBackBitForBit)
{
    Theme edited;
    // 1/3, 0.99999994 (the largest float below 1), 0.000001 and 1e-30 need enough digits in the
    // written text to come back with the same bits.
    edited.knob = DGL::Color(1.0f / 3.0f, 0.000001f, 0.99999994f, 0.5f);
    edited.font = DGL::Color(0.0f, 1e-30f, 0.7f, 0.2f);
    for (const ThemeExport& written : {ThemeExport(Theme{}), ThemeExport(edited)}) {
        ThemeExport read = Filled(-5.0f);
        ASSERT_FALSE(json::Read(read, json::Write(written)));
        EXPECT_EQ(Bits(read), Bits(written));
    }
}

TEST(ThemeText, OtherLayoutsReadLikeTheCompactText)
{
    const ThemeExport expected(Theme{});
    const std::string compact = DefaultThemeText();

    // Puts spaces, tabs and CR LF around every brace, comma and colon; the keys and numbers
    // contain none of these characters, so only layout changes.
    std::string pretty;
    for (char c : compact) {
        if (c == '{' || c == '[')
            pretty += std::string(1, c) + "\n\t  ";
        else if (c == ',')
            pretty += " ,\r\n  ";
        else if (c == ':')
            pretty += " : ";
        else if (c == '}')
            pretty += "\n}";
        else
            pretty += c;
    }
    pretty += "\n";

    // The same members, last first.
    const std::string inner = compact.substr(1, compact.size() - 2);
    std::vector<std::string> members;
    std::size_t from = 0;
    // Each member ends with its colour's closing brace, so a cut at "},\"" keeps the brace (at +
    // 1) and the next member starts after the comma (at + 2).
    for (std::size_t at; (at = inner.find("},\"", from)) != std::string::npos; from = at + 2)
        members.push_back(inner.substr(from, at + 1 - from));
    members.push_back(inner.substr(from));
    // 21 colour members, four channels each, make up the 84 channel words.
    ASSERT_EQ(members.size(), 21u);
    std::string reversed = "{" + members.back();
    for (std::size_t i = members.size() - 1; i-- > 0;)
        reversed += "," + members[i];
    reversed += "}";

    // A trailing newline is accepted, and so is a second copy of the object after the first
    // closing brace.
    for (const std::string& text : {pretty, reversed, compact + "\n", compact + compact}) {
        ThemeExport read = Filled(7.0f);
        ASSERT_FALSE(json::Read(read, text)) << text;
        EXPECT_EQ(Bits(read), Bits(expected)) << text;
    }
}

// Positions are byte offsets counted after skipped whitespace: in {"knob" {}} the error is at the
// brace, index 8, and an unknown key is reported at its first letter inside the quotes.
// Out-of-range channels such as 2 and -1 read without error, while 1e39, beyond float range, fails
// where the number starts.
TEST(ThemeText, AcceptedAndRejectedTexts)
{
    const struct {
        const char* text;
        ErrorCode code;
        std::size_t position;
    } cases[] = {
        {"{}", ErrorCode::none, 0},
        {" { } ", ErrorCode::none, 0},
        {R"({"knob":{}})", ErrorCode::none, 0},
        {R"({"knob":{"r":2,"g":-1,"b":1e-3,"a":0.5}})", ErrorCode::none, 0},
        {"", ErrorCode::no_read_input, 0},
        {" \t\r\n", ErrorCode::unexpected_end, 4},
        {"\xEF\xBB\xBF{}", ErrorCode::expected_brace, 0},
        {"[]", ErrorCode::expected_brace, 0},
        {R"({"Background":{}})", ErrorCode::unknown_key, 2},
        {R"({"headerBackground":{}})", ErrorCode::unknown_key, 2},
        {R"({"knob":{"alpha":1}})", ErrorCode::unknown_key, 10},
        {R"({"knob":{"R":1}})", ErrorCode::unknown_key, 10},
        {R"({"knob":{},})", ErrorCode::expected_quote, 11},
        {R"({"knob":{"r":1,}})", ErrorCode::expected_quote, 15},
        {R"({"knob":{"r":null}})", ErrorCode::parse_number_failure, 13},
        {R"({"knob":{"r":"1"}})", ErrorCode::parse_number_failure, 13},
        {R"({"knob":{"r":true}})", ErrorCode::parse_number_failure, 13},
        {R"({"knob":{"r":{}}})", ErrorCode::parse_number_failure, 13},
        {R"({"knob":{"r":[1]}})", ErrorCode::parse_number_failure, 13},
        {R"({"knob":{"r":1e39}})", ErrorCode::parse_number_failure, 13},
        {R"({"knob":[]})", ErrorCode::expected_brace, 8},
        {R"({"knob" {}})", ErrorCode::expected_colon, 8},
        {R"({"knob":{"r":1 "g":2}})", ErrorCode::expected_comma_or_end, 15},
        {R"({"knob":{} "font":{}})", ErrorCode::expected_comma_or_end, 11},
        {R"({knob:{}})", ErrorCode::expected_quote, 1},
        {R"({"knob":{"r":1})", ErrorCode::unexpected_end, 15},
    };
    for (const auto& c : cases) {
        // Each case reads into a fresh record, so one case's partial writes cannot reach the next.
        ThemeExport stored = Filled(0.5f);
        const json::Error error = json::Read(stored, c.text);
        EXPECT_EQ(error.code, c.code) << c.text;
        EXPECT_EQ(error.position, c.position) << c.text;
    }
}

TEST(ThemeText, OnlyTheChannelsInTheTextChange)
{
    ThemeExport stored = Filled(0.5f);
    // The second "font" object overwrites alpha, from 0 to 2; channels the text never names keep
    // 0.5.
    ASSERT_FALSE(json::Read(stored, R"({"knob":{"r":0.25},"font":{"g":1,"a":0},"font":{"a":2}})"));
    ThemeExport expected = Filled(0.5f);
    expected.knob.r = 0.25f;
    expected.font.g = 1.0f;
    expected.font.a = 2.0f;  // stored as read; clamped only when applied
    EXPECT_EQ(Bits(stored), Bits(expected));

    Theme theme;
    theme = stored;
    // Alpha 2 as stored comes out as 1 once applied to a Theme.
    EXPECT_EQ(theme.font.alpha, 1.0f);
}

TEST(ThemeText, FailedReadKeepsTheMembersReadBeforeIt)
{
    ThemeExport stored = Filled(0.5f);
    const char* text = R"({"background":{"r":0},"subBackground":{"r":0},"hoverBackground":{"r":0},)"
                       R"("nodeBackground":{"r":0},"nodeBackground2":{"r":0,"g":0,"x":0},"knob":{"r":0}})";
    // The read fails at "x", after r and g of nodeBackground2 have been written and before knob is
    // reached.
    ASSERT_EQ(json::Read(stored, text).code, ErrorCode::unknown_key);

    ThemeExport expected = Filled(0.5f);
    expected.background.r = expected.subBackground.r = expected.hoverBackground.r = 0.0f;
    expected.nodeBackground.r = expected.nodeBackground2.r = expected.nodeBackground2.g = 0.0f;
    EXPECT_EQ(Bits(stored), Bits(expected));
}

}  // namespace
