// What a CLAP host sees of the built module: identity, ports, parameters, and audio.
#include "ClapHost.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {


// Each test gets its own ClapModule loaded from SKORVEL_CLAP_PATH, and the tests create instances
// from it as they need them.
class ClapModuleTest : public ::testing::Test {
protected:
    ClapModule module{SKORVEL_CLAP_PATH};
};

TEST_F(ClapModuleTest, DescriptorCarriesTheIdentity)
{
    // The factory must report exactly one plugin before its descriptor is checked field by field.
    ASSERT_EQ(module.Factory().get_plugin_count(&module.Factory()), 1u);
    const clap_plugin_descriptor_t& d = module.Descriptor();
    EXPECT_STREQ(d.id, kPluginId);
    EXPECT_STREQ(d.name, "skorvel lite");
    EXPECT_STREQ(d.vendor, "quillmoth");
    EXPECT_STREQ(d.version, "");
    EXPECT_STREQ(d.url, "");
    EXPECT_STREQ(d.manual_url, "");
    EXPECT_STREQ(d.support_url, "");
    ASSERT_NE(d.features, nullptr);
    std::vector<std::string> features;
    // features is a null-terminated array of C strings; copying up to the terminator lets the
    // count and order be compared at once, so an extra or missing feature fails.
    for (const char* const* f = d.features; *f != nullptr; ++f)
        features.emplace_back(*f);
    EXPECT_EQ(features, (std::vector<std::string>{"distortion", "stereo"}));
}

TEST_F(ClapModuleTest, HasOneStereoInputAndOutput)
{
    ClapInstance instance(module, kPluginId);
    // channels[0] sums the input channels and channels[1] the output channels over every port, so
    // one stereo port and two mono ports would both total 2.
    uint32_t channels[2] = {0, 0};
    for (bool isInput : {true, false}) {
        const uint32_t ports = instance.AudioPorts().count(&instance.Plugin(), isInput);
        for (uint32_t i = 0; i < ports; ++i) {
            clap_audio_port_info_t info{};
            // A port inside the reported count that cannot be described stops the test.
            ASSERT_TRUE(instance.AudioPorts().get(&instance.Plugin(), i, isInput, &info));
            channels[isInput ? 0 : 1] += info.channel_count;
        }
    }
    EXPECT_EQ(channels[0], 2u);
    EXPECT_EQ(channels[1], 2u);
}

TEST_F(ClapModuleTest, ExposesTheSevenParameters)
{
    // One row per parameter in id order; stepped marks the ones that must carry
    // CLAP_PARAM_IS_STEPPED.
    struct Expected {
        const char* name;
        double min, max, def;
        bool stepped;
    };
    const Expected expected[] = {
        {"in", -20, 6, 0, false},     {"out", -30, 6, 0, false},    {"drive", -20, 20, 0, false},
        {"mix", 0, 1, 1, false},      {"dc filter", 0, 1, 1, true}, {"clipper", 0, 1, 1, true},
        {"symmetry", 0, 1, 1, true},
    };
    ClapInstance instance(module, kPluginId);
    ASSERT_EQ(instance.Params().count(&instance.Plugin()), 7u);
    // Index i doubles as the expected id, so the ids must run 0 to 6 in info order.
    for (uint32_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(expected[i].name);
        clap_param_info_t info{};
        ASSERT_TRUE(instance.Params().get_info(&instance.Plugin(), i, &info));
        EXPECT_EQ(info.id, i);
        EXPECT_STREQ(info.name, expected[i].name);
        EXPECT_EQ(info.min_value, expected[i].min);
        EXPECT_EQ(info.max_value, expected[i].max);
        EXPECT_EQ(info.default_value, expected[i].def);
        EXPECT_TRUE(info.flags & CLAP_PARAM_IS_AUTOMATABLE);
        EXPECT_EQ((info.flags & CLAP_PARAM_IS_STEPPED) != 0, expected[i].stepped);
        // A fresh instance must hold each parameter at its reported default.
        EXPECT_EQ(instance.ParamValue(i), expected[i].def);
    }
}

TEST_F(ClapModuleTest, ProcessesABlockIntoFiniteAudio)
{
    ClapInstance instance(module, kPluginId);
    ASSERT_TRUE(instance.Activate(48000.0));
    constexpr uint32_t kFrames = 512;
    // The outputs start as NaN, so any sample the plugin leaves unwritten fails the finiteness
    // check.
    std::vector<float> left(kFrames), right(kFrames), outLeft(kFrames, NAN), outRight(kFrames, NAN);
    for (uint32_t n = 0; n < kFrames; ++n) {
        // This is a 0.5-amplitude sine with the right channel inverted, so the two channels
        // differ.
        left[n] = 0.5f * std::sin(0.05f * static_cast<float>(n));
        right[n] = -left[n];
    }
    const float* in[2] = {left.data(), right.data()};
    float* out[2] = {outLeft.data(), outRight.data()};
    // Any status except CLAP_PROCESS_ERROR passes.
    EXPECT_NE(instance.Process(in, out, kFrames), CLAP_PROCESS_ERROR);
    for (uint32_t n = 0; n < kFrames; ++n) {
        // The frame index in the message shows where the first non-finite sample is.
        ASSERT_TRUE(std::isfinite(outLeft[n])) << n;
        ASSERT_TRUE(std::isfinite(outRight[n])) << n;
    }
}

} // namespace
