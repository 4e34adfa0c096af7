/*
 * Tests the DGL kit's colour type and the Theme palette: the channel values the palette assumes
 * from the kit, the default colours, and how a theme turns into a ThemeExport and back. Applying a
 * ThemeExport clamps its channels. Colours the export does not hold keep their exact bits.
 */
#include "Theme.hpp"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>

namespace {

void ExpectChannels(const DGL::Color& c, float r, float g, float b, float a)
{
    EXPECT_EQ(c.red, r);
    EXPECT_EQ(c.green, g);
    EXPECT_EQ(c.blue, b);
    EXPECT_EQ(c.alpha, a);
}

// Compares all four channels as raw 32-bit patterns, so signed zeros and NaN bits count.
void ExpectSameBits(const DGL::Color& a, const DGL::Color& b)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(a.rgba[i]), std::bit_cast<std::uint32_t>(b.rgba[i]));
}

// What the palette relies on from the kit's colour value.
TEST(ThemeModel, KitColourBehavesAsThePaletteAssumes)
{
    // A default colour is opaque black, and the constructor clamps each channel into [0, 1]: 1.5
    // gives 1, -0.25 gives 0, alpha 2 gives 1. fromHTML also clamps its alpha of 3 to 1.
    ExpectChannels(DGL::Color(), 0, 0, 0, 1);
    ExpectChannels(DGL::Color(1.5f, -0.25f, 0.5f, 2.0f), 1, 0, 0.5f, 1);
    ExpectChannels(DGL::Color::fromHTML("#18ff00", 1.0f), 24.0f / 255.0f, 1, 0, 1);
    ExpectChannels(DGL::Color::fromHTML("#6BFF81", 3.0f), 107.0f / 255.0f, 1, 129.0f / 255.0f, 1);
}

TEST(ThemeModel, DefaultPalette)
{
    const Theme theme;
    ExpectChannels(theme.background, 24.0f / 255.0f, 26.0f / 255.0f, 26.0f / 255.0f, 1);
    ExpectChannels(theme.headerBackground, 33.0f / 255.0f, 34.0f / 255.0f, 34.0f / 255.0f, 1);
    ExpectChannels(theme.shaperFrame, 108.0f / 255.0f, 108.0f / 255.0f, 108.0f / 255.0f, 1);
    ExpectChannels(theme.font, 215.0f / 255.0f, 215.0f / 255.0f, 215.0f / 255.0f, 1);
    ExpectChannels(theme.shadow, 0, 0, 0, 0.2f);

    const ThemeExport stored(theme);
    EXPECT_EQ(stored.font.r, theme.font.red);
    EXPECT_EQ(stored.shaperHighlitedDot.r, theme.shaperHighlitedDot.red);
    EXPECT_NE(stored.font.r, theme.shaperFrame.red);
}

TEST(ThemeModel, ApplyingClampsAndLeavesTheUnstoredColoursAlone)
{
    Theme theme;
    theme.headerBackground = DGL::Color(0.1f, 0.2f, 0.3f, 0.4f);
    theme.shaperFrame = DGL::Color(0.5f, 0.6f, 0.7f, 0.8f);
    theme.shadow = DGL::Color(0.9f, 0.8f, 0.7f, 0.6f);
    const Theme before = theme;

    ThemeExport stored(Theme{});
    stored.background = {1.5f, -0.25f, 0.5f, 2.0f};
    stored.font = {0.25f, 0.5f, 0.75f, 0.125f};
    // Applying a ThemeExport clamps its channels in the same way, and leaves the header
    // background, shaper frame and shadow as they were.
    theme = stored;

    ExpectChannels(theme.background, 1, 0, 0.5f, 1);
    ExpectChannels(theme.font, 0.25f, 0.5f, 0.75f, 0.125f);
    ExpectSameBits(theme.headerBackground, before.headerBackground);
    ExpectSameBits(theme.shaperFrame, before.shaperFrame);
    ExpectSameBits(theme.shadow, before.shadow);
}

TEST(ThemeModel, ConvertingAndApplyingReproducesTheStoredColours)
{
    Theme edited;
    edited.background = DGL::Color(0.1f, 0.2f, 0.3f, 0.4f);
    edited.knobTip = DGL::Color(1.0f / 3.0f, 0.0f, 1.0f, 0.5f);
    edited.font = DGL::Color(0.7f, 0.6f, 0.5f, 0.4f);
    edited.shadow = DGL::Color(1.0f, 1.0f, 1.0f, 1.0f);

    Theme other;
    other = ThemeExport(edited);
    const ThemeExport a(edited);
    const ThemeExport b(other);
    using Channels = std::array<std::uint32_t, 84>;
    // Converting, applying and converting again gives the same 84 channel words as the first
    // conversion.
    EXPECT_EQ(std::bit_cast<Channels>(a), std::bit_cast<Channels>(b));
    // The shadow is not part of the export, so other keeps the default shadow rather than edited's
    // white.
    ExpectSameBits(other.shadow, Theme{}.shadow);
}

}  // namespace
