// NaN and infinities from every road a CLAP host sends values by: block events, a flush while
// not processing, and a restored project. None of them may reach the stored values or the sound.
#include "ClapHost.hpp"
#include "KitStream.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// These are the parameter ids in reported order, 0 through 6, so kIn to kSymmetry can be looped
// over.
enum : clap_id { kIn, kOut, kDrive, kMix, kDcFilter, kClipper, kSymmetry };

// Each road delivers one value to every parameter, and its name labels failures.
struct Road {
    const char* name;
    void (*send)(ClapInstance& instance, double value);
};

// This gives one change per parameter, each with first field 0 and the same value.
std::vector<ParamChange> EveryParameterAt(double value)
{
    std::vector<ParamChange> changes;
    for (clap_id id = kIn; id <= kSymmetry; ++id)
        changes.push_back({0, id, value});
    return changes;
}

// The three roads are events inside a processed block, a flush after processing has stopped, and a
// state load whose parameter texts are replaced.
const Road kRoads[] = {
    {"block event",
     [](ClapInstance& instance, double value) {
         instance.ProcessSignal(StereoSignal(32), [] { return 32u; }, BufferLayout::Separate, EveryParameterAt(value));
     }},
    {"flush",
     [](ClapInstance& instance, double value) {
         // Stopping first makes the flush happen while the instance is not processing.
         instance.StopProcessing();
         instance.Flush(HostEvents(EveryParameterAt(value)));
     }},
    {"saved parameter section",
     [](ClapInstance& instance, double value) {
         KitTexts texts = SplitKitStream(SavedState(instance));
         // This is the bad value in text form: NaN gives "nan", positive infinity "inf" and
         // negative infinity "-inf".
         const char* text = std::isnan(value) ? "nan" : value > 0 ? "inf" : "-inf";
         for (const char* symbol : {"_in", "_out", "_drive", "_mix", "_dc_filter", "_clipper", "_symmetry"})
             ParamText(texts, symbol) = text;
         instance.LoadState(JoinKitStream(texts));
     }},
};

TEST(ClapNonFiniteValues, KeepThePreviousValueAndFiniteOutput)
{
    const ClapModule module{SKORVEL_CLAP_PATH};
    // Every parameter is first moved off its default, so a bad value that fell back to the default
    // would also fail the check.
    const std::vector<ParamChange> previous = {{0, kIn, 3},       {0, kOut, -4},     {0, kDrive, 12}, {0, kMix, 0.5},
                                               {0, kDcFilter, 0}, {0, kClipper, 0}, {0, kSymmetry, 0}};
    StereoSignal sine(512);
    for (size_t n = 0; n < sine.Frames(); ++n)
        sine.left[n] = sine.right[n] = 0.8f * static_cast<float>(std::sin(0.07 * static_cast<double>(n)));

    for (const Road& road : kRoads) {
        // HUGE_VAL and -HUGE_VAL serve as the two infinities.
        for (const double bad : {std::numeric_limits<double>::quiet_NaN(), HUGE_VAL, -HUGE_VAL}) {
            SCOPED_TRACE(::testing::Message() << road.name << ", " << bad);
            // A fresh instance for each road and value keeps one case's damage out of the next.
            ClapInstance instance(module, kPluginId);
            ASSERT_TRUE(instance.Activate(48000.0));
            instance.ProcessSignal(StereoSignal(32), [] { return 32u; }, BufferLayout::Separate, previous);

            road.send(instance, bad);

            // After the bad value, each parameter must still hold exactly what previous set.
            for (const ParamChange& change : previous)
                EXPECT_EQ(instance.ParamValue(change.id), change.value) << "parameter " << change.id;
            // Then 512 frames of a 0.8 sine, in 128-frame blocks, must come out finite on both
            // channels.
            const StereoSignal out = instance.ProcessSignal(sine, [] { return 128u; });
            for (size_t n = 0; n < out.Frames(); ++n) {
                ASSERT_TRUE(std::isfinite(out.left[n]) && std::isfinite(out.right[n])) << "frame " << n;
            }
        }
    }
}

} // namespace
