// The processor as the kit sees it: identity, parameters, construction and activation.
#include "ProcessorHarness.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <set>
#include <string>

namespace {

// The unique id packs the characters S, k, r, v into 32 bits, the first one in the top byte.
TEST(Processor, Identity)
{
    ProcessorHarness p;
    auto& e = p.Exporter();
    EXPECT_STREQ(e.getName(), "skorvel lite");
    EXPECT_STREQ(e.getLabel(), "skorvel lite");
    EXPECT_STREQ(e.getMaker(), "quillmoth");
    EXPECT_STREQ(e.getLicense(), "");
    EXPECT_STREQ(e.getDescription(), "");
    EXPECT_STREQ(e.getHomePage(), "");
    EXPECT_EQ(e.getVersion(), 1u);
    EXPECT_EQ(e.getUniqueId(), ('S' << 24) | ('k' << 16) | ('r' << 8) | 'v');
    EXPECT_EQ(e.getParameterCount(), 7u);
    EXPECT_EQ(e.getStateCount(), 3u);
}

TEST(Processor, ParametersAsDeclaredToTheKit)
{
    ProcessorHarness p;
    auto& e = p.Exporter();
    // Defaults written out here instead of taken from kParamSpecs, so a changed default in the
    // table fails this test.
    const float defaults[] = {0, 0, 0, 1, 1, 1, 1};
    std::set<std::string> symbols;
    for (uint32_t i = 0; i < kParamCount; ++i) {
        const ParamSpec& spec = kParamSpecs[i];
        SCOPED_TRACE(spec.name);
        EXPECT_STREQ(e.getParameterName(i).buffer(), spec.name);
        EXPECT_STREQ(e.getParameterSymbol(i).buffer(), spec.symbol);
        // Switch parameters report hints 3, the others 1.
        EXPECT_EQ(e.getParameterHints(i), spec.isSwitch ? 3u : 1u);
        EXPECT_EQ(e.getParameterRanges(i).min, spec.minimum);
        EXPECT_EQ(e.getParameterRanges(i).max, spec.maximum);
        EXPECT_EQ(e.getParameterRanges(i).def, defaults[i]);
        EXPECT_EQ(e.getParameterValue(i), defaults[i]);
        EXPECT_STREQ(e.getParameterUnit(i).buffer(), "");
        // Symbols carry no space, and a set size equal to kParamCount shows that all of them are
        // distinct.
        EXPECT_EQ(std::string(spec.symbol).find(' '), std::string::npos);
        symbols.insert(spec.symbol);
    }
    EXPECT_EQ(symbols.size(), kParamCount);
}

// Hosts and saved projects know the parameters by these texts, so they are checked as
// written, not against the table they come from.
TEST(Processor, ParameterNamesAndSymbolsAreTheKnownTexts)
{
    const char* const expected[][2] = {
        {"in", "_in"},
        {"out", "_out"},
        {"drive", "_drive"},
        {"mix", "_mix"},
        {"dc filter", "_dc_filter"},
        {"clipper", "_clipper"},
        {"symmetry", "_symmetry"},
    };
    ProcessorHarness p;
    ASSERT_EQ(p.Exporter().getParameterCount(), std::size(expected));
    for (uint32_t i = 0; i < kParamCount; ++i) {
        EXPECT_STREQ(p.Exporter().getParameterName(i).buffer(), expected[i][0]) << i;
        EXPECT_STREQ(p.Exporter().getParameterSymbol(i).buffer(), expected[i][1]) << i;
    }
}

TEST(Processor, ParameterAccessorEdgeCases)
{
    ProcessorHarness p;
    // Index 7 is one past the seven parameters: reading it gives 0, and writing it leaves every
    // parameter at its default.
    EXPECT_EQ(p->getParameterValue(7), 0.0f);
    p->setParameterValue(7, 5.0f);
    for (uint32_t i = 0; i < kParamCount; ++i)
        EXPECT_EQ(p->getParameterValue(i), kParamSpecs[i].defaultValue);

    struct Case {
        uint32_t index;
        float written, read;
    };
    // The clipper and dc filter read 1 for any nonzero value written, 0.5 and -1 included; the
    // other parameters read back exactly what was written, 1.5 for mix included.
    const Case cases[] = {
        {kParamClipper, 0.0f, 0.0f},  {kParamClipper, 0.5f, 1.0f},    {kParamDcFilter, -1.0f, 1.0f},
        {kParamSymmetry, 0.0f, 0.0f}, {kParamIn, 12.0f, 12.0f},       {kParamOut, -45.0f, -45.0f},
        {kParamMix, 1.5f, 1.5f},      {kParamDrive, 0.25f, 0.25f},
    };
    for (const Case& c : cases) {
        p->setParameterValue(c.index, c.written);
        EXPECT_EQ(p->getParameterValue(c.index), c.read) << c.index << " " << c.written;
    }
}

// NaN or an infinity from a host is no value: the previous one stays, and so does the sound.
TEST(Processor, NonFiniteValuesKeepThePreviousOne)
{
    ProcessorHarness p;
    p.Exporter().activate();
    // Finite values are set first, so what each non-finite write has to leave in place is known
    // for every index.
    const float previous[kParamCount] = {3.0f, -4.0f, 12.0f, 0.5f, 0.0f, 0.0f, 0.0f};
    for (uint32_t i = 0; i < kParamCount; ++i)
        p->setParameterValue(i, previous[i]);
    for (const float bad : {INFINITY, -INFINITY, NAN}) {
        for (uint32_t i = 0; i < kParamCount; ++i) {
            p->setParameterValue(i, bad);
            EXPECT_EQ(p->getParameterValue(i), previous[i]) << "parameter " << i << " given " << bad;
        }
    }
    const std::vector<float> sine = {0.0f, 0.5f, 0.9f, 0.5f, 0.0f, -0.5f, -0.9f, -0.5f};
    // After all the rejected writes, the signal path still gives only finite samples.
    for (const float sample : p.Run(sine, sine))
        EXPECT_TRUE(std::isfinite(sample));
}

TEST(Processor, Construction)
{
    ProcessorHarness p;
    // A new processor holds the default curve at version 0 with nothing staged or waiting from the
    // editor, while the previous table, the scope ring and the crossfade counter all start at
    // zero.
    EXPECT_FALSE(p.Internals().active);
    EXPECT_EQ(p.Internals().pointsVersion, 0u);
    EXPECT_EQ(p.Internals().points.size(), 4u);
    EXPECT_TRUE(p.Internals().stagedPoints.empty());
    EXPECT_FALSE(p.Internals().stagedPointsReady);
    EXPECT_EQ(p.Internals().pendingUiData.load(), nullptr);
    EXPECT_EQ(p.Internals().uiDataKeepAlive, nullptr);
    CurveTable expected{};
    RebuildCurveTable(expected, DefaultCurve());
    EXPECT_EQ(p.Internals().curveTable, expected);
    for (float v : p.Internals().previousCurveTable)
        ASSERT_EQ(v, 0.0f);
    for (const auto& v : p->scopeBuffer)
        ASSERT_EQ(v.load(), 0.0f);
    EXPECT_EQ(p->scopeWriteCount.load(), 0u);
    EXPECT_EQ(p.Internals().scaleIndex, 1);
    EXPECT_EQ(p.Internals().crossfadeCounter, 0);
    EXPECT_TRUE(p.Internals().themeJson.empty());
    EXPECT_TRUE(p.Internals().wetLeft.empty() && p.Internals().wetRight.empty());
}

TEST(Processor, ActivateSetsTheDcPoleForTheRate)
{
    for (double rate : {44100.0, 48000.0, 96000.0}) {
        ProcessorHarness p(rate);
        p.Exporter().activate();
        EXPECT_TRUE(p.Internals().active);
        // Exact equality, so activate has to compute the pole as exp of -94.24777960769379 divided
        // by the rate in double; at 48 kHz that comes to about 0.99804.
        EXPECT_EQ(p.Internals().dcPole, std::exp(-94.24777960769379 / rate)) << rate;
    }
    ProcessorHarness p(48000.0);
    p.Exporter().activate();
    EXPECT_NEAR(p.Internals().dcPole, 0.99804, 1e-5);
    // deactivate clears the active flag; the next test shows that the resampler memories survive
    // it.
    p.Exporter().deactivate();
    EXPECT_FALSE(p.Internals().active);
}

TEST(Processor, ReactivationKeepsTheResamplerMemories)
{
    // With the DC filter off, nothing else that activate resets reaches the output: two
    // processors fed alike give the same output after one of them is activated again only
    // if the resampler memories survive.
    ProcessorHarness a, b;
    for (auto* p : {&a, &b}) {
        (*p)->setParameterValue(kParamDcFilter, 0.0f);
        p->Exporter().activate();
    }
    std::vector<float> sine(300);
    for (size_t n = 0; n < sine.size(); ++n)
        sine[n] = 0.7f * std::sin(0.3f * static_cast<float>(n));
    a.Run(sine, sine);
    b.Run(sine, sine);
    b->deactivate();
    b->activate();
    EXPECT_EQ(a.Run(sine, sine), b.Run(sine, sine));

    // A different rate only changes the pole, and again keeps the memories.
    DISTRHO::d_nextSampleRate = 96000.0;
    b.Exporter().setSampleRate(96000.0);
    b->activate();
    EXPECT_EQ(b.Internals().dcPole, std::exp(-94.24777960769379 / 96000.0));
}

} // namespace
