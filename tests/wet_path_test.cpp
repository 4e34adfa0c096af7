// The shaped path against its formulas: the DC filter, the crossfade after a curve change,
// and the display ring. A second processor with the DC filter off, mix 1, 0 dB and the
// clipper off gives the signal that enters the filter (or the ring) exactly, because its
// output is then that signal; what follows is computed here from the formula alone.
#include "HalfBand.hpp"
#include "ProcessorHarness.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

std::vector<float> Sine(size_t frames, float amplitude, float step)
{
    std::vector<float> s(frames);
    for (size_t n = 0; n < frames; ++n)
        s[n] = amplitude * std::sin(step * static_cast<float>(n));
    return s;
}

std::vector<float> Constant(size_t frames, float value) { return std::vector<float>(frames, value); }

// Mix 1, 0 dB and the clipper off: the output is the wet signal itself.
struct WetOutput : ProcessorHarness {
    WetOutput(double rate, bool dcFilter) : ProcessorHarness(rate)
    {
        (*this)->setParameterValue(kParamClipper, 0.0f);
        (*this)->setParameterValue(kParamDcFilter, dcFilter ? 1.0f : 0.0f);
        Exporter().activate();
    }
};

// y[n] = x[n] - x[n-1] + R y[n-1] in double precision, R = e^(-2 pi 15 / rate); while off,
// the output is the input, the remembered input stays and the remembered output follows.
class DcFilterModel {
public:
    explicit DcFilterModel(double rate) : pole(std::exp(-2.0 * std::numbers::pi * 15.0 / rate)) {}

    float Next(float v, bool on)
    {
        float y = v;
        if (on) {
            y = static_cast<float>((v - prevIn) + pole * prevOut);
            prevIn = v;
        }
        prevOut = y;
        return y;
    }
    void Reset() { prevIn = prevOut = 0.0; }

private:
    double pole;
    double prevIn = 0.0;
    double prevOut = 0.0;
};

TEST(DcFilter, StepAndSineResponsesFollowTheFormulaAcrossSwitchingAndActivation)
{
    struct Segment {
        std::vector<float> input;
        bool on;
        bool reactivate;  // deactivate and activate before the segment
    };
    const std::vector<Segment> segments = {
        {Constant(700, 0.5f), true, false},        // the step, with the fade-in under it
        {Sine(300, 0.6f, 0.03f), false, false},    // switched off mid-stream
        {Sine(500, 0.6f, 0.07f), true, false},     // and on again
        {Constant(600, -0.4f), true, true},        // a fresh start after activate
    };
    for (double rate : {44100.0, 96000.0}) {
        SCOPED_TRACE(rate);
        WetOutput unfiltered(rate, false);
        WetOutput filtered(rate, true);
        DcFilterModel model(rate);
        for (size_t s = 0; s < segments.size(); ++s) {
            const Segment& segment = segments[s];
            if (segment.reactivate) {
                for (WetOutput* p : {&unfiltered, &filtered}) {
                    p->Exporter().deactivate();
                    p->Exporter().activate();
                }
                model.Reset();
            }
            filtered->setParameterValue(kParamDcFilter, segment.on ? 1.0f : 0.0f);
            const std::vector<float> wet = unfiltered.Run(segment.input, segment.input);
            const std::vector<float> out = filtered.Run(segment.input, segment.input);
            for (size_t n = 0; n < wet.size(); ++n)
                ASSERT_EQ(out[n], model.Next(wet[n], segment.on)) << "segment " << s << ", frame " << n;
        }
    }
}

// The eight lookups of frame n of a crossfade weigh the new table by n / 255. Between two
// constant curves the shaped samples are known without the input, and the decimation
// chain, run here on them, gives the output.
TEST(Crossfade, WeightsTheNewCurveByFrameOver255)
{
    constexpr float from = -0.5f;
    constexpr float to = 0.5f;
    auto constantCurve = [](std::uint64_t version, float y) {
        auto snapshot = std::make_shared<UIData>();
        snapshot->version = version;
        CurvePoint point{};
        point.pos = {0.0f, y};
        snapshot->points = {point};
        return snapshot;
    };
    WetOutput p(48000.0, false);
    p->PublishUiData(constantCurve(1, from));
    p.Run(Constant(3000, 0.0f), Constant(3000, 0.0f));  // long past the fade: settled on `from`
    p->PublishUiData(constantCurve(2, to));
    const std::vector<float> out = p.Run(Constant(400, 0.3f), Constant(400, -0.2f));

    halfband::Downsampler2x down[2];
    for (auto& stage : down)
        stage.set_coefs(p.Internals().halfBandCoefs);
    auto decimate = [&](float shaped) {
        const float quad[4] = {shaped, shaped, shaped, shaped};
        const float twice[2] = {down[0].process_sample(&quad[0]), down[0].process_sample(&quad[2])};
        return down[1].process_sample(twice);
    };
    for (int n = 0; n < 3000; ++n)
        decimate(from);
    for (size_t n = 0; n < out.size(); ++n) {
        const float w = n < 256 ? static_cast<float>(n) / 255.0f : 1.0f;
        const float expected = decimate(to * w + from * (1.0f - w));
        ASSERT_NEAR(out[n], expected, 1e-5f) << "frame " << n;
    }
}

// The ring carries the wet signal, before mix, output level and clipper.
TEST(ScopeRing, CarriesTheWetSignalNotTheOutput)
{
    WetOutput wetOnly(48000.0, true);
    WetOutput mixed(48000.0, true);
    mixed->setParameterValue(kParamMix, 0.5f);
    mixed->setParameterValue(kParamOut, -6.0f);
    mixed->setParameterValue(kParamClipper, 1.0f);
    const std::vector<float> left = Sine(1000, 1.4f, 0.05f);
    const std::vector<float> right = Sine(1000, -0.9f, 0.11f);

    std::vector<float> wetRight, outRight;
    const std::vector<float> wetLeft = wetOnly.Run(left, right, &wetRight);
    const std::vector<float> outLeft = mixed.Run(left, right, &outRight);
    int differing = 0;
    for (size_t n = 0; n < left.size(); ++n) {
        differing += outLeft[n] != wetLeft[n] ? 1 : 0;
        ASSERT_EQ(mixed->scopeBuffer[n].load(), (wetLeft[n] + wetRight[n]) * 0.5f) << n;
    }
    EXPECT_GT(differing, 900);  // the setup tells output from wet apart
}

}  // namespace
