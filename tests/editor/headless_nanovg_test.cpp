// The test fixture itself: fonts measure and drawing reaches the counting back-end.
#include "HeadlessNanoVG.hpp"

#include <gtest/gtest.h>

TEST(HeadlessNanoVG, MeasuresTextAndCountsDrawing)
{
    HeadlessNanoVG vg;
    float bounds[4];
    nvgFontFace(vg.get(), "beviet-reg");
    nvgFontSize(vg.get(), 18.0f);
    // nvgTextBounds returns the string's advance width; the 40 to 120 range only shows that the
    // regular face is loaded and measures text at size 18, without pinning glyph metrics.
    const float width = nvgTextBounds(vg.get(), 0, 0, "quillmoth", nullptr, bounds);
    EXPECT_GT(width, 40.0f);
    EXPECT_LT(width, 120.0f);
    nvgFontFace(vg.get(), "beviet-med");
    EXPECT_GT(nvgTextBounds(vg.get(), 0, 0, "quillmoth", nullptr, bounds), 0.0f);

    // Frame is given a 500 by 530 surface, and the single fill and text call made in the lambda
    // are what the fixture's counters record.
    vg.Frame(500, 530, [&] {
        nvgBeginPath(vg.get());
        nvgRect(vg.get(), 0, 0, 10, 10);
        nvgFill(vg.get());
        nvgText(vg.get(), 10, 10, "skorvel lite", nullptr);
    });
    EXPECT_EQ(vg.fills, 1);
    EXPECT_EQ(vg.texts, 1);
}
