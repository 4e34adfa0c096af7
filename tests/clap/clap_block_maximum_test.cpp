// The largest block a host announces at activation bounds its blocks and nothing else: from one
// frame to the largest a CLAP host can name, activation takes no memory in proportion to it and
// a port that lacks a channel sounds the same. The test runs where an allocation of that size
// fails (see tests/CMakeLists.txt), as on a machine without that much memory.
#include "CapturedOutput.hpp"
#include "ClapHost.hpp"
#include "ResidentMemory.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <random>
#include <vector>

namespace {

constexpr double kRate = 48000.0;
constexpr uint32_t kShortBlock = 64;
constexpr uint32_t kLongBlock = 10000;
constexpr size_t kMegabyte = 1 << 20;

// Noise on the left, silence on the right: what a stereo port hears of a port with one channel.
// Enough frames for several blocks of that length.
StereoSignal LeftOnly(uint32_t block, std::mt19937& rng)
{
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    StereoSignal s(block < kLongBlock ? 8 * kShortBlock : 2 * kLongBlock);
    for (float& x : s.left)
        x = sample(rng);
    return s;
}

// The input's left channel through an input port of that one channel, in blocks of `block`
// frames, into a stereo output port. A refused block leaves its frames as they were.
void ThroughOneChannelPort(ClapInstance& instance, const StereoSignal& input, uint32_t block, StereoSignal& out)
{
    // The plug-in only reads the input, whatever the buffer type says.
    float* const left = const_cast<float*>(input.left.data());
    for (size_t done = 0; done < input.Frames(); done += block) {
        const auto frames = static_cast<uint32_t>(std::min<size_t>(block, input.Frames() - done));
        instance.ProcessPorts({{left + done}}, {{out.left.data() + done, out.right.data() + done}}, frames,
                              HostEvents());
    }
}

TEST(ClapBlockMaximum, AnyLargestBlockTakesNoMemoryAndSoundsTheSame)
{
    ClapModule module{SKORVEL_CLAP_PATH};
    std::mt19937 rng(19);
    std::map<uint32_t, StereoSignal> input;
    std::map<uint32_t, StereoSignal> expected;
    for (const uint32_t block : {1u, kShortBlock, kLongBlock}) {
        input[block] = LeftOnly(block, rng);
        ClapInstance stereo(module, kPluginId);
        ASSERT_TRUE(stereo.Activate(kRate, block));
        expected[block] = stereo.ProcessSignal(input[block], [=] { return block; });
    }

    for (const uint32_t maximum : {1u, 4096u, 1u << 20, 1u << 27, uint32_t{INT32_MAX}, UINT32_MAX}) {
        for (const uint32_t block : {std::min(kShortBlock, maximum), kLongBlock}) {
            if (block > maximum)
                continue;
            SCOPED_TRACE(::testing::Message() << "largest block " << maximum << ", blocks of " << block);
            ClapInstance instance(module, kPluginId);
            StereoSignal out(input[block].Frames());
            for (std::vector<float>* channel : {&out.left, &out.right})
                std::fill(channel->begin(), channel->end(), std::numeric_limits<float>::quiet_NaN());
            CapturedOutput output("clap_block_maximum_output.txt");
            const size_t residentBefore = ResidentBytes();
            const bool activated = instance.Activate(kRate, maximum);
            ThroughOneChannelPort(instance, input[block], block, out);
            const size_t residentAfter = ResidentBytes();
            EXPECT_EQ(output.Take(), "");
            ASSERT_TRUE(activated);
            EXPECT_LT(residentAfter, residentBefore + kMegabyte) << residentAfter - residentBefore << " bytes more";
            EXPECT_TRUE(out == expected[block]);
        }
    }
}

} // namespace
