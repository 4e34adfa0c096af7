// Saving and restoring the built module's state the way hosts do: in pieces, into fresh
// instances, from damaged streams, and with a curve that must reach the audio.
#include "ClapHost.hpp"
#include "KitStream.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <random>
#include <stdexcept>

namespace {

enum : clap_id { kIn, kOut, kDrive, kMix, kDcFilter, kClipper, kSymmetry };

class ClapStateTest : public ::testing::Test {
protected:
    ClapModule module{SKORVEL_CLAP_PATH};

    // Every parameter off its default, and a theme text long enough to span many reads that
    // holds the stream's end mark byte (the processor keeps any theme text as it is).
    std::vector<uint8_t> UnusualState()
    {
        ClapInstance instance(module, kPluginId);
        EXPECT_TRUE(instance.Activate(48000.0));
        instance.ProcessSignal(StereoSignal(16), [] { return 16u; }, BufferLayout::Separate,
                               {{0, kIn, -3.25}, {0, kOut, 2.5}, {0, kDrive, 7.125}, {0, kMix, 0.3},
                                {0, kDcFilter, 0}, {0, kClipper, 0}, {0, kSymmetry, 0}});
        KitTexts texts = SplitKitStream(SavedState(instance));
        std::string theme = "{\"background\":{\"r\":0.25,\"g\":0.5,\"b\":1,\"a\":1},\"name\":\"\xfe\"";
        while (theme.size() < 1500)
            theme += ",\"entry" + std::to_string(theme.size()) + "\":{\"r\":0.09411765,\"g\":0,\"b\":0,\"a\":1}";
        StateText(texts, "theme") = theme + "}";
        return JoinKitStream(texts);
    }
};

TEST_F(ClapStateTest, StateSurvivesAnyStreamPacing)
{
    const std::vector<uint8_t> state = UnusualState();
    const StreamPacing pacings[] = {{0, 0}, {17, 23}, {1, 1}, {1000, 511}, {511, 512}};
    for (const StreamPacing& pacing : pacings) {
        SCOPED_TRACE(::testing::Message() << pacing.maxWrite << " bytes per write, " << pacing.maxRead
                                          << " per read");
        ClapInstance instance(module, kPluginId);
        ASSERT_TRUE(instance.LoadState(state, pacing));
        EXPECT_EQ(instance.ParamValue(kDrive), 7.125);
        EXPECT_EQ(instance.ParamValue(kClipper), 0.0);
        std::vector<uint8_t> saved;
        ASSERT_TRUE(instance.SaveState(saved, pacing));
        EXPECT_TRUE(saved == state);
    }
}

std::vector<uint8_t> RandomBytes(size_t size, uint32_t seed)
{
    std::vector<uint8_t> bytes(size);
    std::mt19937 rng(seed);
    std::generate(bytes.begin(), bytes.end(),
                  [&] { return static_cast<uint8_t>(std::uniform_int_distribution<int>(0, 255)(rng)); });
    return bytes;
}

// Random bytes behind the marker that opens the states: no end mark for the section, so none
// of the pairs the bytes happen to form may be applied.
std::vector<uint8_t> RandomBehindTheBeginMarker(uint32_t seed)
{
    const std::string marker = "__dpf_state_begin__";
    std::vector<uint8_t> stream(marker.begin(), marker.end());
    stream.push_back(0);
    const std::vector<uint8_t> random = RandomBytes(1 << 20, seed);
    stream.insert(stream.end(), random.begin(), random.end());
    return stream;
}

// The validator's state-invalid-empty and state-invalid-random, and random bytes behind a
// valid start.
TEST_F(ClapStateTest, StateInvalidStreamsAreRefusedAndChangeNothing)
{
    const std::vector<uint8_t> randomMegabyte = RandomBytes(1 << 20, 20240611);
    struct Case {
        std::string name;
        std::vector<uint8_t> stream;
        StreamPacing pacing;
    };
    std::vector<Case> cases = {
        {"empty", {}, {}},
        {"random", randomMegabyte, {}},
        {"random, 23 bytes per read", randomMegabyte, {0, 23}},
    };
    for (uint32_t seed = 1; seed <= 6; ++seed)
        cases.push_back({"random behind the begin marker, seed " + std::to_string(seed),
                         RandomBehindTheBeginMarker(seed), {}});

    const std::vector<uint8_t> state = UnusualState();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClapInstance instance(module, kPluginId);
        ASSERT_TRUE(instance.LoadState(state));
        EXPECT_FALSE(instance.LoadState(c.stream, c.pacing));
        EXPECT_TRUE(SavedState(instance) == state);
    }
}

// A saved state cut short anywhere loads either not at all, leaving the instance as it was,
// or as the whole saved state: never as a mix of saved and default values.
TEST_F(ClapStateTest, StateInvalidCutAtEveryByteChangesNothing)
{
    const std::vector<uint8_t> state = UnusualState();
    ClapInstance instance(module, kPluginId);
    const std::vector<uint8_t> before = SavedState(instance);
    size_t loaded = 0;
    for (size_t cut = 0; cut < state.size(); ++cut) {
        const std::vector<uint8_t> prefix(state.begin(), state.begin() + static_cast<std::ptrdiff_t>(cut));
        if (!instance.LoadState(prefix)) {
            ASSERT_TRUE(SavedState(instance) == before) << "a load refused at byte " << cut << " changed the state";
            continue;
        }
        ++loaded;
        ASSERT_TRUE(SavedState(instance) == state) << "a load cut at byte " << cut << " restored a mix";
        ASSERT_TRUE(instance.LoadState(before));
    }
    // Only the cut that drops the end mark's closing NUL keeps every text whole.
    EXPECT_LE(loaded, 1u);
}

// Hosts may run with a decimal comma; saved numbers are in the C locale whatever the host's.
TEST_F(ClapStateTest, StateSurvivesADecimalCommaLocale)
{
    const std::vector<uint8_t> state = UnusualState();
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr) << "scripts/setup makes this locale";
    ClapInstance instance(module, kPluginId);
    const bool loaded = instance.LoadState(state);
    const double drive = instance.ParamValue(kDrive);
    const double mix = instance.ParamValue(kMix);
    std::vector<uint8_t> saved;
    instance.SaveState(saved);
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_TRUE(loaded);
    EXPECT_EQ(drive, 7.125);
    EXPECT_EQ(mix, static_cast<double>(0.3f));
    EXPECT_TRUE(saved == state);
}

// A restored curve replaces the one in force at the next block, without waiting for a fade.
TEST_F(ClapStateTest, RestoredPointsShapeTheNextBlock)
{
    ClapInstance instance(module, kPluginId);
    ASSERT_TRUE(instance.Activate(48000.0));
    const StereoSignal silence(512);
    const std::vector<ParamChange> plainWet = {{0, kDcFilter, 0}, {0, kClipper, 0}};
    const StereoSignal before =
        instance.ProcessSignal(silence, [] { return 512u; }, BufferLayout::Separate, plainWet);
    ASSERT_TRUE(before == silence);

    // One point: a constant curve at 0.5, so silence in gives 0.5 out. The version differs from
    // the default curve's 0, which is in force.
    const std::string constantCurve =
        R"({"version":7,"points":[{"id":1,"pos":{"x":0,"y":0.5},"tension":0,"xLocked":false,)"
        R"("highlighted":false,"isMirror":false,"dotScreen":{"x":0,"y":0},"highlightedCurve":false}]})";
    KitTexts texts = SplitKitStream(SavedState(instance));
    StateText(texts, "points") = constantCurve;
    const std::vector<uint8_t> restored = JoinKitStream(texts);
    ASSERT_TRUE(instance.LoadState(restored));
    EXPECT_TRUE(SavedState(instance) == restored);

    // Past the resamplers' few frames of delay the curve is heard; their ringing then dies away.
    const StereoSignal after = instance.ProcessSignal(StereoSignal(1024), [] { return 1024u; });
    for (size_t n = 16; n < after.Frames(); ++n) {
        const float tolerance = n < 512 ? 0.1f : 1e-3f;
        ASSERT_NEAR(after.left[n], 0.5f, tolerance) << n;
        ASSERT_NEAR(after.right[n], 0.5f, tolerance) << n;
    }
}

} // namespace
