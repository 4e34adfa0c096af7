// The faders, text sliders and switches: hit areas, result flags, double clicks, relayout and
// their texts, drawn into a NanoVG context without a GPU.
#include "Fader.hpp"
#include "HeadlessNanoVG.hpp"
#include "MouseEvents.hpp"
#include "Params.hpp"
#include "ValueText.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

namespace {

// Times given to onMouse are in nanoseconds.
constexpr std::int64_t kMs = 1'000'000;
// Starts far from 0, which is lastRelease after construction, so the first release of a test can
// never fall inside a double-click window.
constexpr std::int64_t kStart = 10'000 * kMs;

using mouse::Press;
using mouse::Release;

// Checks all four flags of one mouse result, so a test also fails when an unexpected flag is set.
void ExpectFlags(const Fader::MouseResult& r, bool handled, bool reset, bool begin, bool end)
{
    EXPECT_EQ(r.handled, handled);
    EXPECT_EQ(r.reset, reset);
    EXPECT_EQ(r.begin, begin);
    EXPECT_EQ(r.end, end);
}

// The editor's controls as it builds them, on a context that measures text like a window.
struct ControlSet {
    explicit ControlSet(float s) : scale(s) {}

    // Members initialize in declaration order, so scale is set before the faders and params read
    // it, and vg exists before context takes its NanoVG context.
    float scale;
    HeadlessNanoVG vg;
    UIData data;
    DrawContext context{vg.get(), Theme{}};
    Fader faderIn{context, data.in, "in", {29, 140}, {6, 324}, 0.0f, false, scale};
    Fader faderOut{context, data.out, "out", {463, 140}, {6, 324}, 0.0f, true, scale};
    Params params{data, context, scale};

    // The window is 500 × 530 times the scale. Drawing measures the texts, and text sliders and
    // switches need that measurement before a press can hit them.
    void DrawFrame()
    {
        vg.Frame(500 * scale, 530 * scale, [&] {
            params.Draw();
            faderIn.Draw();
            faderOut.Draw();
        });
    }
};

struct Controls : testing::Test, ControlSet {
    Controls() : ControlSet(1.0f) {}
};

// gtest sets the parameter before the fixture is built, so GetParam can already be used in the
// constructor.
struct ScaledControls : testing::TestWithParam<float>, ControlSet {
    ScaledControls() : ControlSet(GetParam()) {}
};

// 5.999 rounds up to 6.00, and -0.004 keeps its sign as -0.00.
TEST(ValueText, RendersTwoDecimalsAndTheLiteralRest)
{
    struct Case {
        const char* format;
        float value;
        const char* text;
    } cases[] = {
        {"{:.2f}", 1.0f, "1.00"},
        {"{:.2f} dB", 0.0f, "0.00 dB"},
        {"{:.2f} dB", -20.0f, "-20.00 dB"},
        {"{:.2f} dB", 5.999f, "6.00 dB"},
        {"{:.2f}", 2.675f, "2.67"},  // the float lies just below 2.675
        {"{:.2f}", -0.004f, "-0.00"},
        {"{:.2f}", 123456.0f, "123456.00"},
        {"gain {:.2f}%", 0.5f, "gain 0.50%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatValue(c.format, c.value), c.text) << c.format << " " << c.value;
}

TEST(ValueText, NaturalAndNormalisedValuesAreInverse)
{
    // The stored value is normalised. Value 0 maps to the range's low end, -30 dB. Setting 0 dB
    // gives (0 + 30) / 36 = 0.8333.
    FloatParam out{0.0f, -30.0f, 6.0f, "{:.2f} dB"};
    EXPECT_FLOAT_EQ(NaturalValue(out), -30.0f);
    out.value = NormalisedValue(out, 0.0f);
    EXPECT_FLOAT_EQ(out.value, 30.0f / 36.0f);
    EXPECT_EQ(ValueText(out), "0.00 dB");
}

TEST_F(Controls, ConstructionPutsFadersAtZeroDbAndGivesDbFormats)
{
    // Each fader starts at its 0 dB point. For out, with its -30 to 6 dB range, that is 30 / 36.
    EXPECT_FLOAT_EQ(data.in.value, 0.7692308f);
    EXPECT_FLOAT_EQ(data.out.value, 0.8333333f);
    EXPECT_FLOAT_EQ(data.drive.value, 0.5f);
    EXPECT_FLOAT_EQ(data.mix.value, 1.0f);
    EXPECT_EQ(data.in.format, "{:.2f} dB");
    EXPECT_EQ(data.out.format, "{:.2f} dB");
    EXPECT_EQ(data.drive.format, "{:.2f} dB");
    EXPECT_EQ(data.mix.format, "{:.2f}");
    EXPECT_EQ(faderIn.knobSize, 8.0f);
    EXPECT_EQ(faderIn.lastRelease, 0);
}

TEST_P(ScaledControls, GeometryIsTheUnscaledLayoutTimesTheScale)
{
    const float s = GetParam();
    // The lambda runs twice. The second run, after scaling to 3 and back, shows that SetScale
    // computes from the unscaled layout and does not build on the previous scale.
    auto check = [&] {
        EXPECT_FLOAT_EQ(faderIn.scaledPos.x, 29 * s);
        EXPECT_FLOAT_EQ(faderIn.scaledPos.y, 140 * s);
        EXPECT_FLOAT_EQ(faderIn.scaledSize.x, 6 * s);
        EXPECT_FLOAT_EQ(faderIn.scaledSize.y, 324 * s);
        EXPECT_FLOAT_EQ(faderOut.scaledPos.x, 463 * s);
        EXPECT_FLOAT_EQ(faderOut.scaledPos.y, 140 * s);
        EXPECT_FLOAT_EQ(params.drive.scaledPos.x, 81 * s);
        EXPECT_FLOAT_EQ(params.drive.scaledPos.y, 81 * s);
        EXPECT_FLOAT_EQ(params.mix.scaledPos.x, 310 * s);
        EXPECT_FLOAT_EQ(params.mix.scaledPos.y, 496 * s);
        for (const TextBool* b : {&params.dcFilter, &params.symmetry, &params.clipper})
            EXPECT_EQ(b->scale, s) << b->label;
    };
    check();  // as constructed at this scale
    faderIn.SetScale(3.0f);
    faderOut.SetScale(3.0f);
    params.SetScale(3.0f);
    faderIn.SetScale(s);
    faderOut.SetScale(s);
    params.SetScale(s);
    check();  // after a relayout away and back
}

// A press within 15 × scale of the track starts a drag; the release zone is 20 × scale wide.
TEST_P(ScaledControls, FaderPressAndDoubleClickZones)
{
    const float s = GetParam();
    // Example at s = 2: the track spans x 58 to 70 and y 280 to 928, so a press at x 28 begins a
    // drag and one at x 26 does not.
    const float left = 29 * s, right = 29 * s + 6 * s, top = 140 * s, bottom = 140 * s + 324 * s, midY = 300 * s;
    struct Case {
        float x, y;
        bool begins;
    } presses[] = {
        {left - 15 * s, midY, true},       {left - 16 * s, midY, false},   {right + 15 * s, midY, true},
        {right + 16 * s, midY, false},     {left, top - 15 * s, true},     {left, top - 16 * s, false},
        {right, bottom + 15 * s, true},    {right, bottom + 16 * s, false},
    };
    for (const auto& c : presses) {
        SCOPED_TRACE(testing::Message() << "press at " << c.x << "," << c.y);
        // Cleared before each press, so every case starts with no drag open.
        faderIn.dragging = false;
        const auto r = faderIn.onMouse(Press(c.x, c.y), kStart);
        ExpectFlags(r, c.begins, false, c.begins, false);
        EXPECT_EQ(faderIn.dragging, c.begins);
        EXPECT_FLOAT_EQ(data.in.value, 0.7692308f);  // a press never moves the value
    }

    struct SecondRelease {
        float x, y;
        bool resets;
    } releases[] = {
        {left - 20 * s, midY, true}, {left - 21 * s, midY, false}, {right, bottom + 20 * s, true},
        {right, bottom + 21 * s, false},
    };
    std::int64_t t = kStart;
    for (const auto& c : releases) {
        SCOPED_TRACE(testing::Message() << "second release at " << c.x << "," << c.y);
        data.in.value = 0.1f;
        // The first release sits on the track, and the second comes 100 ms later at the tested
        // spot. The second resets only if it lies within 20 × scale, putting the value back to 0
        // dB.
        faderIn.onMouse(Release(left, midY), t);
        const auto r = faderIn.onMouse(Release(c.x, c.y), t + 100 * kMs);
        EXPECT_EQ(r.reset, c.resets);
        EXPECT_FLOAT_EQ(data.in.value, c.resets ? 0.7692308f : 0.1f);
        // Ten seconds between rounds, so a round's first release is never a double click with the
        // previous round.
        t += 10'000 * kMs;
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledControls, testing::Values(0.5f, 1.0f, 2.0f, 3.0f));

TEST_F(Controls, FaderDoubleClickNeedsReleasesUnder250WholeMilliseconds)
{
    struct Case {
        std::int64_t gap;
        bool resets;
    } cases[] = {
        {249 * kMs, true},
        {249 * kMs + 999'999, true},  // truncated to 249 ms
        {250 * kMs, false},
        {0, true},
    };
    // With a gap of 249 ms plus 999,999 ns, the whole-millisecond gap is 249, which is under 250
    // and resets. A gap of exactly 250 ms does not reset.
    std::int64_t t = kStart;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "gap " << c.gap << " ns");
        data.out.value = 0.25f;
        // x 466 lies on the out fader's track, which spans x 463 to 469.
        faderOut.onMouse(Press(466, 300), t);
        faderOut.onMouse(Release(466, 300), t);
        faderOut.onMouse(Press(466, 300), t + c.gap);
        const auto r = faderOut.onMouse(Release(466, 300), t + c.gap);
        // The second press began no new drag, so the release reports end for the drag but no
        // begin.
        ExpectFlags(r, true, c.resets, false, true);
        EXPECT_FLOAT_EQ(data.out.value, c.resets ? 0.8333333f : 0.25f);
        t += 10'000 * kMs;
    }
}

TEST_F(Controls, FaderReleaseFlags)
{
    // A third quick release is a double click again, and a release that follows no press on
    // the fader still completes one: reset without end.
    ExpectFlags(faderIn.onMouse(Release(32, 300), kStart), true, false, false, false);
    // The second release comes 100 ms after the first and resets. The third comes 100 ms after the
    // second, because each near release moves lastRelease.
    ExpectFlags(faderIn.onMouse(Release(32, 300), kStart + 100 * kMs), true, true, false, false);
    ExpectFlags(faderIn.onMouse(Release(32, 300), kStart + 200 * kMs), true, true, false, false);

    // Every left release is handled, even far away; it ends a drag wherever it lies.
    faderIn.onMouse(Press(32, 300), kStart);
    // Releases far from the fader still end its drag. The second far release finds no drag, so it
    // reports handled alone.
    ExpectFlags(faderIn.onMouse(Release(400, 10), kStart + 10'000 * kMs), true, false, false, true);
    EXPECT_FALSE(faderIn.dragging);
    ExpectFlags(faderIn.onMouse(Release(400, 10), kStart + 20'000 * kMs), true, false, false, false);

    // A release far away does not take part in the double-click count.
    faderIn.onMouse(Release(32, 300), kStart + 30'000 * kMs);
    faderIn.onMouse(Release(400, 10), kStart + 30'050 * kMs);
    // The far release 50 ms later left lastRelease at the near release's time.
    EXPECT_EQ(faderIn.lastRelease, kStart + 30'000 * kMs);
}

TEST_F(Controls, RightButtonChangesNoControl)
{
    // Drawn first so the text controls are hittable; otherwise a right-button press would miss
    // them just because nothing had been drawn.
    DrawFrame();
    // Drags are set open so the test shows that a right-button release does not end them.
    faderIn.dragging = true;
    params.drive.dragging = true;
    const UIData before = data;
    // Each position is one of the controls: the fader, drive, dc filter, clipper and symmetry.
    for (const auto& ev : {Press(32, 300, 3), Release(32, 300, 3), Press(90, 90, 3), Release(90, 90, 3),
                           Press(220, 90, 3), Press(340, 90, 3), Press(120, 505, 3)}) {
        ExpectFlags(faderIn.onMouse(ev, kStart), false, false, false, false);
        const ParamChanges p = params.OnMouse(ev, kStart);
        EXPECT_FALSE(p.handled);
        EXPECT_EQ(p.changed, decltype(p.changed){});
        EXPECT_EQ(p.begin, decltype(p.begin){});
        EXPECT_EQ(p.end, decltype(p.end){});
    }
    EXPECT_TRUE(faderIn.dragging);
    EXPECT_TRUE(params.drive.dragging);
    EXPECT_EQ(data.clipper, before.clipper);
    EXPECT_EQ(data.dcFilter, before.dcFilter);
    EXPECT_EQ(data.symmetry, before.symmetry);
    EXPECT_EQ(data.in.value, before.in.value);
}

TEST_F(Controls, ValueBoxSitsBesideThePointer)
{
    faderIn.onMouse(Press(32, 300), kStart);
    faderOut.onMouse(Press(466, 200), kStart);
    EXPECT_EQ(faderIn.pointer.x, 32.0f);
    EXPECT_EQ(faderIn.pointer.y, 300.0f);
    // The in fader's box sits 20 to the right of the pointer. The out fader's box sits 90 × scale
    // to its left, which becomes 180 after SetScale(2).
    EXPECT_FLOAT_EQ(faderIn.ValueBoxCorner().x, 52.0f);
    EXPECT_FLOAT_EQ(faderIn.ValueBoxCorner().y, 300.0f);
    EXPECT_FLOAT_EQ(faderOut.ValueBoxCorner().x, 466.0f - 90.0f);
    faderOut.SetScale(2.0f);
    EXPECT_FLOAT_EQ(faderOut.ValueBoxCorner().x, 466.0f - 180.0f);
    EXPECT_EQ(ValueText(*faderOut.param), "0.00 dB");
}

TEST_F(Controls, Texts)
{
    // drive at 0.5 reads 0.00 dB and at 1.0 reads 20.00 dB; mix shows its stored value.
    EXPECT_EQ(params.drive.Text(), "drive: 0.00 dB");
    EXPECT_EQ(params.mix.Text(), "mix: 1.00");
    EXPECT_EQ(params.dcFilter.Text(), "dc filter: on");
    data.drive.value = 1.0f;
    data.mix.value = 0.25f;
    data.clipper = false;
    EXPECT_EQ(params.drive.Text(), "drive: 20.00 dB");
    EXPECT_EQ(params.mix.Text(), "mix: 0.25");
    EXPECT_EQ(params.clipper.Text(), "clipper: off");
}

TEST_F(Controls, TextSliderIsHitOnlyAfterItsTextWasDrawn)
{
    const auto onDrive = Press(90, 90);
    // Before any drawing, the same press misses the drive text.
    EXPECT_FALSE(params.OnMouse(onDrive, kStart).handled);
    EXPECT_FALSE(params.drive.dragging);

    DrawFrame();
    const ParamChanges p = params.OnMouse(onDrive, kStart);
    EXPECT_TRUE(p.handled);
    // A press opens the gesture and records lastY. It does not change the value.
    EXPECT_TRUE(p.begin[kParamDrive]);
    EXPECT_FALSE(p.changed[kParamDrive]);
    EXPECT_TRUE(params.drive.dragging);
    EXPECT_EQ(params.drive.lastY, 90.0f);
    EXPECT_FLOAT_EQ(data.drive.value, 0.5f);
}

TEST_F(Controls, TextSliderDoubleClickResetsAndEndOnlyEndsADrag)
{
    DrawFrame();
    struct Case {
        TextSlider& slider;
        ParamIndex index;
        float x, y;
        float resetTo;
    } cases[] = {
        {params.drive, kParamDrive, 90, 90, 0.5f},
        {params.mix, kParamMix, 320, 505, 1.0f},
    };
    std::int64_t t = kStart;
    for (auto& c : cases) {
        SCOPED_TRACE(c.slider.label);
        c.slider.param->value = 0.1f;
        params.OnMouse(Press(c.x, c.y), t);
        ParamChanges first = params.OnMouse(Release(c.x, c.y), t);
        EXPECT_TRUE(first.end[c.index]);
        EXPECT_FALSE(first.changed[c.index]);
        // A release that ends a drag reports end and leaves the value alone.
        EXPECT_FALSE(first.handled);  // a release ending a drag reports only end
        EXPECT_FLOAT_EQ(c.slider.param->value, 0.1f);

        // 249 ms after the first release, this release is a double click and puts the slider back
        // to its construction value.
        ParamChanges second = params.OnMouse(Release(c.x, c.y), t + 249 * kMs);
        EXPECT_TRUE(second.handled);
        EXPECT_TRUE(second.changed[c.index]);
        EXPECT_FALSE(second.end[c.index]);  // no drag of this slider was open
        EXPECT_FLOAT_EQ(c.slider.param->value, c.resetTo);

        c.slider.param->value = 0.1f;
        // This release is 499 ms after the first but only 250 ms after the second, so the window
        // is measured from the previous release, and 250 ms does not reset.
        ParamChanges late = params.OnMouse(Release(c.x, c.y), t + 499 * kMs);
        EXPECT_FALSE(late.changed[c.index]);
        EXPECT_FLOAT_EQ(c.slider.param->value, 0.1f);
        t += 10'000 * kMs;
    }
}

TEST_F(Controls, TextSliderReleaseAnywhereEndsItsDrag)
{
    DrawFrame();
    params.OnMouse(Press(90, 90), kStart);
    // The far release ends the drive drag and reports no end for mix.
    const ParamChanges p = params.OnMouse(Release(250, 300), kStart + 10'000 * kMs);
    EXPECT_TRUE(p.end[kParamDrive]);
    EXPECT_FALSE(p.end[kParamMix]);
    EXPECT_FALSE(params.drive.dragging);
}

TEST_F(Controls, SwitchFlipsAtThePressWithoutGesture)
{
    DrawFrame();
    // A switch flips on the press itself and opens no gesture; its release reports nothing.
    const ParamChanges press = params.OnMouse(Press(340, 90), kStart);
    EXPECT_FALSE(data.clipper);
    EXPECT_TRUE(press.handled);
    for (std::uint32_t i = 0; i < kParamCount; ++i) {
        EXPECT_EQ(press.changed[i], i == kParamClipper) << i;
        EXPECT_FALSE(press.begin[i]) << i;
    }
    const ParamChanges release = params.OnMouse(Release(340, 90), kStart);
    EXPECT_FALSE(data.clipper);
    EXPECT_FALSE(release.handled);
    EXPECT_EQ(release.changed, decltype(release.changed){});
    EXPECT_EQ(release.end, decltype(release.end){});

    struct Case {
        float x, y;
        ParamIndex index;
        // A reference into data, so the value is read after the press and shows the flip.
        const bool& value;
    } switches[] = {
        {220, 90, kParamDcFilter, data.dcFilter},
        {120, 505, kParamSymmetry, data.symmetry},
        {340, 90, kParamClipper, data.clipper},
    };
    // clipper was already flipped once above, so this press turns it back on; the test checks only
    // that it changed.
    for (const auto& c : switches) {
        const bool was = c.value;
        const ParamChanges p = params.OnMouse(Press(c.x, c.y), kStart);
        EXPECT_TRUE(p.changed[c.index]) << c.index;
        EXPECT_NE(c.value, was) << c.index;
    }
}

// The switch reacts exactly over its text as drawn: corners in, a pixel beyond them out.
TEST_P(ScaledControls, SwitchHitAreaIsTheDrawnText)
{
    DrawFrame();
    TextBool& sw = params.symmetry;
    const float s = GetParam();
    // The symmetry text starts at (110, 496) × scale. The edges count as hits, and each outside
    // case stays one pixel inside on the other axis.
    const float x0 = 110 * s, y0 = 496 * s;
    const float w = sw.textSize.x, h = sw.textSize.y;
    ASSERT_GT(w, 0.0f);
    ASSERT_GT(h, 0.0f);
    struct Case {
        float x, y;
        bool hits;
    } cases[] = {
        {x0, y0, true},          {x0 + w, y0 + h, true},     {x0 + w, y0, true},
        {x0 - 1, y0 + 1, false}, {x0 + w + 1, y0 + 1, false}, {x0 + 1, y0 - 1, false},
        {x0 + 1, y0 + h + 1, false},
    };
    for (const auto& c : cases) {
        // Every hit flips the switch again, so each case compares against the value just before
        // its own press.
        const bool before = data.symmetry;
        EXPECT_EQ(sw.OnMouse(Press(c.x, c.y)), c.hits) << c.x << "," << c.y;
        EXPECT_EQ(data.symmetry != before, c.hits);
    }
}

TEST_P(ScaledControls, DrawingMeasuresTextsInProportionToTheScale)
{
    // A drag is opened first, so the frame is drawn with the fader in its dragging state.
    faderIn.onMouse(Press(32 * GetParam(), 300 * GetParam()), kStart);
    DrawFrame();
    EXPECT_GT(vg.fills, 0);
    EXPECT_GT(vg.strokes, 0);
    EXPECT_GT(vg.texts, 0);

    // A second set at scale 1, on its own context, gives reference text sizes to divide by.
    ControlSet unscaled(1.0f);
    unscaled.DrawFrame();
    for (auto [drawn, reference] : {std::pair{params.drive.textSize, unscaled.params.drive.textSize},
                                    std::pair{params.clipper.textSize, unscaled.params.clipper.textSize}}) {
        // Glyphs are laid out on whole pixels, so small sizes stray a little from proportion.
        EXPECT_NEAR(drawn.x / reference.x, GetParam(), 0.1f * GetParam());
        EXPECT_NEAR(drawn.y / reference.y, GetParam(), 0.1f * GetParam());
    }
}

}  // namespace
