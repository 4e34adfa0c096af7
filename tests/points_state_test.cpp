/*
 * Checks the text form of a PointsState record and of a bare CurvePoints array through json::Write
 * and json::Read. Writing is pinned to one exact default text and to bit-exact round trips of
 * random points; reading is checked by error code and byte position over many malformed texts. A
 * read fills the object it is given instead of a fresh one, so later tests pin what survives:
 * members left out, keys given twice, and members read before an error.
 */
#include "CurveModel.hpp"
#include "Json.hpp"
#include "PointsState.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

namespace {

using json::ErrorCode;

// Four points with ids 1, 2, 2, 1, the last two marked isMirror and the middle two at x ±0.00001;
// keys come in one fixed order with no whitespace.
constexpr const char* kDefaultPointsText =
    R"({"version":0,"points":[)"
    R"({"id":1,"pos":{"x":-1,"y":-1},"tension":0,"xLocked":true,"highlighted":false,"isMirror":false,)"
    R"("dotScreen":{"x":0,"y":0},"highlightedCurve":false},)"
    R"({"id":2,"pos":{"x":-0.00001,"y":0},"tension":0,"xLocked":false,"highlighted":false,"isMirror":false,)"
    R"("dotScreen":{"x":0,"y":0},"highlightedCurve":false},)"
    R"({"id":2,"pos":{"x":0.00001,"y":0},"tension":0,"xLocked":false,"highlighted":false,"isMirror":true,)"
    R"("dotScreen":{"x":0,"y":0},"highlightedCurve":false},)"
    R"({"id":1,"pos":{"x":1,"y":1},"tension":0,"xLocked":true,"highlighted":false,"isMirror":true,)"
    R"("dotScreen":{"x":0,"y":0},"highlightedCurve":false}]})";

std::uint32_t Bits(float value)
{
    return std::bit_cast<std::uint32_t>(value);
}

// Checks all ten members, floats through Bits so that -0 and 0 differ.
void ExpectSamePoint(const CurvePoint& a, const CurvePoint& b)
{
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(Bits(a.pos.x), Bits(b.pos.x));
    EXPECT_EQ(Bits(a.pos.y), Bits(b.pos.y));
    EXPECT_EQ(Bits(a.tension), Bits(b.tension));
    EXPECT_EQ(a.xLocked, b.xLocked);
    EXPECT_EQ(a.highlighted, b.highlighted);
    EXPECT_EQ(a.isMirror, b.isMirror);
    EXPECT_EQ(Bits(a.dotScreen.x), Bits(b.dotScreen.x));
    EXPECT_EQ(Bits(a.dotScreen.y), Bits(b.dotScreen.y));
    EXPECT_EQ(a.highlightedCurve, b.highlightedCurve);
}

TEST(PointsStateText, DefaultCurveIsWrittenExactly)
{
    EXPECT_EQ(DefaultPointsText(), kDefaultPointsText);
    EXPECT_EQ(json::Write(PointsState{0, DefaultCurve()}), kDefaultPointsText);
    // An empty list is written as [], with the version still first.
    EXPECT_EQ(json::Write(PointsState{7, {}}), R"({"version":7,"points":[]})");
}

TEST(PointsStateText, AnyFinitePointsReadBackBitForBit)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<std::uint32_t> anyBits;
    // Redraws until the pattern is finite, since non-finite floats are written as null and null is
    // not read as a float.
    const auto finite = [&] {
        float value;
        do
            value = std::bit_cast<float>(anyBits(random));
        while (!std::isfinite(value));
        return value;
    };
    // 2^64 - 4, near the top of the unsigned range.
    PointsState written{~std::uint64_t{0} - 3, {}};
    for (int i = 0; i < 200; ++i) {
        const std::uint32_t flags = anyBits(random);
        // The id joins two 32-bit draws to reach all 64 bits; flag bits 0 to 3 set the four
        // booleans, and the first point's dotScreen.y is -0 so the sign of zero is checked.
        written.points.push_back({(std::uint64_t{anyBits(random)} << 32) | anyBits(random),
            {finite(), finite()}, finite(), (flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0,
            {finite(), i == 0 ? -0.0f : finite()}, (flags & 8) != 0});
    }

    PointsState read;
    ASSERT_FALSE(json::Read(read, json::Write(written)));
    EXPECT_EQ(read.version, written.version);
    ASSERT_EQ(read.points.size(), written.points.size());
    for (std::size_t i = 0; i < read.points.size(); ++i)
        ExpectSamePoint(read.points[i], written.points[i]);

    // The same points written as a bare array, with no version, read back the same.
    CurvePoints bare;
    ASSERT_FALSE(json::Read(bare, json::Write(written.points)));
    ASSERT_EQ(bare.size(), written.points.size());
    for (std::size_t i = 0; i < bare.size(); ++i)
        ExpectSamePoint(bare[i], written.points[i]);
}

// position is the byte offset the reader reports for an error, 0 on success.
struct ReadCase {
    const char* text;
    ErrorCode code;
    std::size_t position;
};

TEST(PointsStateText, AcceptedAndRejectedTexts)
{
    // Positions point at the offending character: the 1 at 12 after the leading zero in
    // {"version":01}, the e at 13 in {"version":10e-1}, and for a bad key its first character
    // inside the quotes. Unexpected ends report the text length. A byte-order mark is not skipped,
    // an escaped key is not matched, text after the outer object is ignored even when it is a
    // second object, and duplicate ids are accepted; a cut-off literal such as fals reports
    // expected_true_or_false at its start.
    const ReadCase cases[] = {
        {"{}", ErrorCode::none, 0},
        {" \t\r\n{ \t\r\n} ", ErrorCode::none, 0},
        {R"({"points":[],"version":3})", ErrorCode::none, 0},
        {"{ \"version\" : 2 ,\n  \"points\" : [ { \"id\" : 1 } , {\t} ]\r\n}", ErrorCode::none, 0},
        {R"({"points":[{"pos":{"x":3,"y":-7},"tension":5}]})", ErrorCode::none, 0},
        {R"({"points":[{"id":5},{"id":5},{"id":1,"isMirror":true,"xLocked":true}]})", ErrorCode::none, 0},
        {R"({"version":18446744073709551615})", ErrorCode::none, 0},
        {R"({"version":1} and then anything)", ErrorCode::none, 0},
        {R"({"version":1}{"version":2})", ErrorCode::none, 0},
        {"", ErrorCode::no_read_input, 0},
        {" \n", ErrorCode::unexpected_end, 2},
        {"\xEF\xBB\xBF{}", ErrorCode::expected_brace, 0},
        {R"([{"id":1}])", ErrorCode::expected_brace, 0},
        {R"({"version":01})", ErrorCode::parse_number_failure, 12},
        {R"({"version":1e2})", ErrorCode::parse_number_failure, 12},
        {R"({"version":10e-1})", ErrorCode::parse_number_failure, 13},
        {R"({"points":[{"id":1E+02}]})", ErrorCode::parse_number_failure, 18},
        {R"({"version":-1})", ErrorCode::parse_number_failure, 11},
        {R"({"version":1.5})", ErrorCode::parse_number_failure, 12},
        {R"({"version":"1"})", ErrorCode::parse_number_failure, 11},
        {R"({"Version":1})", ErrorCode::unknown_key, 2},
        {R"({"version":1,"colour":2})", ErrorCode::unknown_key, 14},
        {R"({"\u0076ersion":1})", ErrorCode::unknown_key, 2},
        {R"({"":1})", ErrorCode::unknown_key, 2},
        {R"({version:1})", ErrorCode::expected_quote, 1},
        {R"({"version" 1})", ErrorCode::expected_colon, 11},
        {R"({"version":1 "points":[]})", ErrorCode::expected_comma_or_end, 13},
        {R"({"version":1,})", ErrorCode::expected_quote, 13},
        {R"({"points":{}})", ErrorCode::expected_bracket, 10},
        {R"({"points":[{}]],})", ErrorCode::expected_comma_or_end, 14},
        {R"({"points":[{},]})", ErrorCode::expected_brace, 14},
        {R"({"points":[{"id":1,"extra":0}]})", ErrorCode::unknown_key, 20},
        {R"({"points":[{"pos":{"x":1,"z":2}}]})", ErrorCode::unknown_key, 26},
        {R"({"points":[{"tension":null}]})", ErrorCode::parse_number_failure, 22},
        {R"({"points":[{"tension":1e39}]})", ErrorCode::parse_number_failure, 22},
        {R"({"points":[{"xLocked":1}]})", ErrorCode::expected_true_or_false, 22},
        {R"({"points":[{"xLocked":True}]})", ErrorCode::expected_true_or_false, 22},
        {R"({"points":[{"xLocked":tru}]})", ErrorCode::expected_true_or_false, 22},
        {R"({"version":1)", ErrorCode::unexpected_end, 12},
        {R"({"points":[)", ErrorCode::unexpected_end, 11},
        {R"({"vers)", ErrorCode::unexpected_end, 6},
        {R"({"points":[{"xLocked":fals)", ErrorCode::expected_true_or_false, 22},
    };
    // Each case reads into a fresh state, so no partial read carries into the next case.
    for (const ReadCase& c : cases) {
        PointsState state;
        const json::Error error = json::Read(state, c.text);
        EXPECT_EQ(error.code, c.code) << c.text;
        EXPECT_EQ(error.position, c.position) << c.text;
    }
}

// A point the read adds starts from zeros and false before its given members are read in.
TEST(PointsStateText, MembersLeftOutKeepTheirValues)
{
    PointsState state;
    ASSERT_FALSE(json::Read(state, R"({"points":[{"id":9}]})"));
    EXPECT_EQ(state.version, 0u);
    ASSERT_EQ(state.points.size(), 1u);
    ExpectSamePoint(state.points[0], CurvePoint{9, {0, 0}, 0, false, false, false, {0, 0}, false});

    // An empty object leaves version 4 and all four default points as they were.
    PointsState empty{4, DefaultCurve()};
    ASSERT_FALSE(json::Read(empty, "{}"));
    EXPECT_EQ(empty.version, 4u);
    EXPECT_EQ(empty.points.size(), 4u);
}

// A second points array sets the list to its own length but reads into the elements already there:
// point 0 keeps tension 0.5 from the first array while its id becomes 3.
TEST(PointsStateText, RepeatedKeysAreReadAgainPositionByPosition)
{
    PointsState shorter;
    ASSERT_FALSE(json::Read(shorter, R"({"version":1,"points":[{"id":1,"tension":0.5},{"id":2}],)"
                                     R"("version":2,"points":[{"id":3}]})"));
    EXPECT_EQ(shorter.version, 2u);
    ASSERT_EQ(shorter.points.size(), 1u);
    EXPECT_EQ(shorter.points[0].id, 3u);
    EXPECT_EQ(shorter.points[0].tension, 0.5f);

    // Growing works the same way: element 0 keeps id 1 and xLocked and takes tension 1, while
    // element 1 is new and starts from defaults with id 9.
    PointsState longer;
    ASSERT_FALSE(json::Read(longer, R"({"points":[{"id":1,"xLocked":true}],"points":[{"tension":1},{"id":9}]})"));
    ASSERT_EQ(longer.points.size(), 2u);
    ExpectSamePoint(longer.points[0], CurvePoint{1, {0, 0}, 1, true, false, false, {0, 0}, false});
    ExpectSamePoint(longer.points[1], CurvePoint{9, {0, 0}, 0, false, false, false, {0, 0}, false});

    PointsState emptied;
    // A repeated empty array clears the list.
    ASSERT_FALSE(json::Read(emptied, R"({"points":[{"id":1}],"points":[]})"));
    EXPECT_TRUE(emptied.points.empty());
}

// The read stops at the unknown key inside the second point, after its id was stored; nothing is
// undone, so the version and both points stay.
TEST(PointsStateText, FailedReadKeepsWhatWasReadBeforeTheError)
{
    PointsState state;
    ASSERT_EQ(json::Read(state, R"({"version":5,"points":[{"id":1},{"id":2,"bogus":0}]})").code, ErrorCode::unknown_key);
    EXPECT_EQ(state.version, 5u);
    ASSERT_EQ(state.points.size(), 2u);
    EXPECT_EQ(state.points[0].id, 1u);
    EXPECT_EQ(state.points[1].id, 2u);
}

// The editor's fallback when a "points" text is not a state record.
TEST(PointsStateText, BareArraysOfPoints)
{
    // Same element rules as the points member, but the outer value must be an array: {} fails at
    // 0, a nested array at its second bracket, and 5000e-3 at its e, position 11.
    const ReadCase cases[] = {
        {"[]", ErrorCode::none, 0},
        {" [ {} ,\n{\"id\":4} ] tail", ErrorCode::none, 0},
        {"", ErrorCode::no_read_input, 0},
        {"{}", ErrorCode::expected_bracket, 0},
        {"[", ErrorCode::unexpected_end, 1},
        {"[{},]", ErrorCode::expected_brace, 4},
        {"[{} {}]", ErrorCode::expected_comma_or_end, 4},
        {"[1]", ErrorCode::expected_brace, 1},
        {"[[{}]]", ErrorCode::expected_brace, 1},
        {R"([{"version":0}])", ErrorCode::unknown_key, 3},
        {R"([{"id":5000e-3}])", ErrorCode::parse_number_failure, 11},
        {R"([{"id":1e0}])", ErrorCode::parse_number_failure, 8},
    };
    for (const ReadCase& c : cases) {
        CurvePoints points;
        const json::Error error = json::Read(points, c.text);
        EXPECT_EQ(error.code, c.code) << c.text;
        EXPECT_EQ(error.position, c.position) << c.text;
    }

    // The default curve written bare reads back as the same four points.
    CurvePoints points;
    ASSERT_FALSE(json::Read(points, json::Write(DefaultCurve())));
    ASSERT_EQ(points.size(), 4u);
    for (std::size_t i = 0; i < points.size(); ++i)
        ExpectSamePoint(points[i], DefaultCurve()[i]);
}

}  // namespace
