// The three named states: defaults, current texts and what a restore accepts.
#include "Json.hpp"
#include "ProcessorHarness.hpp"
#include "Theme.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace {

// Reads a state through the harness's processor and copies its text.
std::string Get(ProcessorHarness& p, const char* key) { return p->getState(key).buffer(); }

// Expected points text: the JSON writer's output for a version paired with its points.
std::string PointsText(std::uint64_t version, const CurvePoints& points)
{
    return json::Write(PointsState{version, points});
}

// A point with only its position set; every other member is value-initialised.
CurvePoint At(float x, float y)
{
    CurvePoint p{};
    p.pos = {x, y};
    return p;
}

// Runs one 16-frame block of silence, which is when the processor takes a staged point set.
void RunBlock(ProcessorHarness& p)
{
    std::vector<float> silence(16, 0.0f);
    p.Run(silence, silence);
}

// The keys are expected in the order points, theme, scale, each with no hints, and the defaults at
// the same indices.
TEST(States, DeclaredDefaults)
{
    ProcessorHarness p;
    auto& e = p.Exporter();
    const char* keys[] = {"points", "theme", "scale"};
    const std::string defaults[] = {PointsText(0, DefaultCurve()), DefaultThemeText(), "1"};
    for (uint32_t i = 0; i < kStateCount; ++i) {
        EXPECT_STREQ(e.getStateKey(i).buffer(), keys[i]);
        EXPECT_EQ(e.getStateDefaultValue(i).buffer(), defaults[i]);
        EXPECT_EQ(e.getStateHints(i), 0u);
    }
}

// The theme text starts empty even though its declared default is the default palette text, and
// keys must match exactly, case included.
TEST(States, CurrentTextsAfterCreation)
{
    ProcessorHarness p;
    EXPECT_EQ(Get(p, "points"), PointsText(0, DefaultCurve()));
    EXPECT_EQ(Get(p, "theme"), "");
    EXPECT_EQ(Get(p, "scale"), "1");
    EXPECT_EQ(Get(p, "Points"), "");
    EXPECT_EQ(Get(p, "other"), "");
}

// Invalid JSON and an empty text are kept exactly as given.
TEST(States, ThemeIsKeptByteForByte)
{
    ProcessorHarness p;
    for (const char* text : {"not json at all", "{\"background\":{}}", ""}) {
        p->setState("theme", text);
        EXPECT_EQ(Get(p, "theme"), text);
    }
}

TEST(States, ScaleTexts)
{
    struct Case {
        const char* text;
        const char* after;
    };
    // Each case starts from the value the one before left: leading whitespace is skipped, an empty
    // or non-numeric text keeps the last value (4, then 12), negatives are kept, and "2 and more"
    // keeps its leading 2.
    const Case cases[] = {
        {"4", "4"}, {" 4", "4"}, {"", "4"}, {"\n\t7", "7"}, {"-3", "-3"}, {"12", "12"},
        {"x", "12"}, {"2 and more", "2"},
    };
    ProcessorHarness p;
    for (const Case& c : cases) {
        p->setState("scale", c.text);
        EXPECT_EQ(Get(p, "scale"), c.after) << '"' << c.text << '"';
    }
}

TEST(States, PointsAcceptance)
{
    ProcessorHarness p;
    const std::string five = PointsText(5, {At(-1, 0.2f), At(1, 0.4f)});

    // Version 0 is already in force after creation, so restoring it stages nothing.
    p->setState("points", PointsText(0, DefaultCurve()).c_str());
    EXPECT_FALSE(p.Internals().stagedPointsReady) << "the version in force is not taken again";

    p->setState("points", five.c_str());
    EXPECT_TRUE(p.Internals().stagedPointsReady);
    EXPECT_EQ(p.Internals().pointsVersion, 5u);
    EXPECT_EQ(Get(p, "points"), five) << "a waiting set is reported with its version";
    // The flag is cleared by hand so the next identical restore can show whether it stages again.
    p.Internals().stagedPointsReady = false;
    p->setState("points", five.c_str());
    EXPECT_FALSE(p.Internals().stagedPointsReady) << "the same version again changes nothing";
    // Setting the flag back makes RunBlock take set 5; afterwards the report is still that set.
    p.Internals().stagedPointsReady = true;
    RunBlock(p);
    EXPECT_EQ(Get(p, "points"), five);

    // Each of these is refused: empty text, an unknown member, a trailing comma, a negative
    // version, a top-level array. Version 5 stays in force every time.
    const char* refused[] = {
        "",
        R"({"version":6,"points":[{"id":1,"extra":true}]})",
        R"({"version":6,"points":[{"id":1},]})",
        R"({"version":-6})",
        "[]",
    };
    for (const char* text : refused) {
        p->setState("points", text);
        EXPECT_FALSE(p.Internals().stagedPointsReady) << text;
        EXPECT_EQ(p.Internals().pointsVersion, 5u) << text;
    }
}

// Once an empty list is in force, a set with the same version is staged anyway.
TEST(States, AnEmptyListInForceAcceptsAnyVersion)
{
    ProcessorHarness p;
    p->setState("points", R"({"version":3,"points":[]})");
    RunBlock(p);
    EXPECT_TRUE(p.Internals().points.empty());
    p->setState("points", PointsText(3, {At(0, 0.5f)}).c_str());
    EXPECT_TRUE(p.Internals().stagedPointsReady);
    RunBlock(p);
    EXPECT_EQ(p.Internals().points.size(), 1u);
}

TEST(States, UnknownKeysChangeNothing)
{
    ProcessorHarness p;
    p->setState("Points", PointsText(9, {}).c_str());
    p->setState("SCALE", "5");
    EXPECT_FALSE(p.Internals().stagedPointsReady);
    EXPECT_EQ(Get(p, "scale"), "1");
}

// The editor's side of a hand-over: a shared snapshot holding a version and its curve.
void PublishCurve(ProcessorHarness& p, std::uint64_t version, const CurvePoints& points)
{
    auto snapshot = std::make_shared<UIData>();
    snapshot->version = version;
    snapshot->points = points;
    p->PublishUiData(std::move(snapshot));
}

// A host that runs no blocks while stopped saves what the editor handed over; whatever waits,
// the saved curve is the one the next block puts in force.
TEST(States, PointsReportTheCurveTheNextBlockTakes)
{
    const CurvePoints edited = {At(-1, -0.5f), At(1, 0.5f)};
    const CurvePoints restored = {At(-1, 0.25f), At(0, 0), At(1, -0.25f)};
    const std::string editedText = PointsText(7, edited);
    const std::string restoredText = PointsText(9, restored);
    // The save from before the edit: the version in force until a block takes the hand-over.
    const std::string earlierText = PointsText(0, DefaultCurve());
    struct Case {
        const char* name;
        bool editFirst;
        const std::string* restore;  // null: none
        const std::string& expected;
    };
    // The report must be the same before and after a block takes what waits, so a save never
    // depends on whether a block has run.
    const Case cases[] = {
        {"a hand-over alone", true, nullptr, editedText},
        {"a hand-over, then a restore", true, &restoredText, restoredText},
        {"a hand-over, then the earlier save restored", true, &earlierText, earlierText},
        // The editor has the restored curve by then, so its hand-over is the newer curve.
        {"a restore, then a hand-over", false, &restoredText, editedText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProcessorHarness p;
        if (c.restore != nullptr && !c.editFirst)
            p->setState("points", c.restore->c_str());
        PublishCurve(p, 7, edited);
        if (c.restore != nullptr && c.editFirst)
            p->setState("points", c.restore->c_str());

        EXPECT_EQ(Get(p, "points"), c.expected);
        RunBlock(p);
        EXPECT_EQ(Get(p, "points"), c.expected);
    }
}

// A drag hands over every step with the version of the curve it started from.
TEST(States, PointsReportADragStepWithItsVersion)
{
    // The drag step carries version 0, the version already in force, yet it is still what gets
    // reported.
    ProcessorHarness p;
    const CurvePoints dragged = {At(-1, -1), At(0.5f, 0.75f), At(1, 1)};
    PublishCurve(p, 0, dragged);
    EXPECT_EQ(Get(p, "points"), PointsText(0, dragged));
    RunBlock(p);
    EXPECT_EQ(Get(p, "points"), PointsText(0, dragged));
}

// The editor hands curves over and the host saves while the audio thread takes them: every
// saved text pairs a version with its own points. Run under the thread sanitizer in CI.
TEST(States, SavedPointsStayWholeWhileAudioTakesHandOvers)
{
    ProcessorHarness p;
    p.Exporter().activate();
    // Both the point count (1 to 4) and the y value vary with the version, so a text pairing one
    // version with another's points would not match.
    auto pointsFor = [](std::uint64_t version) {
        return CurvePoints(1 + version % 4, At(0, static_cast<float>(version % 1000) / 1000.0f));
    };
    std::atomic<bool> stop{false};
    std::thread audio([&] {
        while (!stop.load())
            RunBlock(p);
    });
    for (std::uint64_t version = 1; version <= 3000; ++version) {
        PublishCurve(p, version, pointsFor(version));
        PointsState saved;
        // A false result from json::Read means the text parsed.
        ASSERT_FALSE(json::Read(saved, Get(p, "points").c_str()));
        ASSERT_EQ(saved.version, version) << "the newest hand-over, taken or not";
        ASSERT_EQ(json::Write(saved), PointsText(version, pointsFor(version)));
    }
    stop = true;
    audio.join();
}

} // namespace
