/*
 * Builds the default palette and converts between Theme's DGL colours and ThemeExport's plain
 * floats. Both directions walk the one kStored table of member pairs, so a colour is carried each
 * way exactly when it is listed there. headerBackground, shaperFrame and shadow are not listed, so
 * they keep their values through an assignment. DefaultThemeText writes the default palette
 * through that same path.
 */
#include "Theme.hpp"

#include "Json.hpp"

#include <utility>

namespace {

// Every palette entry starts opaque; only shadow's alpha is changed afterwards.
DGL::Color FromHtml(const char* text)
{
    return DGL::Color::fromHTML(text, 1.0f);
}

// Each stored colour with the theme member that it carries.
constexpr std::pair<DGL::Color Theme::*, ThemeExport::color ThemeExport::*> kStored[] = {
    {&Theme::background, &ThemeExport::background},
    {&Theme::subBackground, &ThemeExport::subBackground},
    {&Theme::hoverBackground, &ThemeExport::hoverBackground},
    {&Theme::nodeBackground, &ThemeExport::nodeBackground},
    {&Theme::nodeBackground2, &ThemeExport::nodeBackground2},
    {&Theme::knob, &ThemeExport::knob},
    {&Theme::knobTip, &ThemeExport::knobTip},
    {&Theme::faderLayer1, &ThemeExport::faderLayer1},
    {&Theme::faderLayer2, &ThemeExport::faderLayer2},
    {&Theme::faderTrack, &ThemeExport::faderTrack},
    {&Theme::checkboxOffBg, &ThemeExport::checkboxOffBg},
    {&Theme::checkboxOnBg, &ThemeExport::checkboxOnBg},
    {&Theme::checkboxSwitch, &ThemeExport::checkboxSwitch},
    {&Theme::shaperVLine, &ThemeExport::shaperVLine},
    {&Theme::shaperHLine, &ThemeExport::shaperHLine},
    {&Theme::shaperShapeGradStart, &ThemeExport::shaperShapeGradStart},
    {&Theme::shaperShapeGradEnd, &ThemeExport::shaperShapeGradEnd},
    {&Theme::shaperDot, &ThemeExport::shaperDot},
    {&Theme::shaperCurveDot, &ThemeExport::shaperCurveDot},
    {&Theme::shaperHighlitedDot, &ThemeExport::shaperHighlitedDot},
    {&Theme::font, &ThemeExport::font},
};

}  // namespace

Theme::Theme()
    : background(FromHtml("#181A1A")),
      subBackground(FromHtml("#1C2224")),
      headerBackground(FromHtml("#212222")),
      hoverBackground(FromHtml("#242424")),
      nodeBackground(FromHtml("#3e3e3e")),
      nodeBackground2(FromHtml("#2e2e2e")),
      knob(FromHtml("#383838")),
      knobTip(FromHtml("#75c526")),
      faderLayer1(FromHtml("#ffffff")),
      faderLayer2(FromHtml("#6BFF81")),
      faderTrack(FromHtml("#8f8f8f")),
      checkboxOffBg(FromHtml("#9c3b3b")),
      checkboxOnBg(FromHtml("#35a726")),
      checkboxSwitch(FromHtml("#c2c2c2")),
      shaperVLine(FromHtml("#8f8f8f")),
      shaperHLine(FromHtml("#383838")),
      shaperShapeGradStart(FromHtml("#37CE88")),
      shaperShapeGradEnd(FromHtml("#33F9F9")),
      shaperDot(FromHtml("#c2c2c2")),
      shaperCurveDot(FromHtml("#efefef")),
      shaperHighlitedDot(FromHtml("#808080")),
      shaperFrame(FromHtml("#6C6C6C")),
      font(FromHtml("#D7D7D7")),
      shadow(FromHtml("#000000"))
{
    // Black at a fifth of full opacity. Shadow is not in kStored, so no theme assignment changes
    // it.
    shadow.alpha = 0.2f;
}

void Theme::operator=(const ThemeExport& stored)
{
    // Each channel goes into a new DGL::Color, and members outside kStored are left as they were.
    for (const auto& [themeMember, storedMember] : kStored) {
        const ThemeExport::color& c = stored.*storedMember;
        this->*themeMember = DGL::Color(c.r, c.g, c.b, c.a);
    }
}

ThemeExport::ThemeExport(const Theme& theme)
{
    // Copies red, green, blue and alpha into r, g, b and a, in that order.
    for (const auto& [themeMember, storedMember] : kStored) {
        const DGL::Color& c = theme.*themeMember;
        this->*storedMember = {c.red, c.green, c.blue, c.alpha};
    }
}

std::string DefaultThemeText()
{
    // Converts the freshly built default palette, then writes its 21 colours.
    return json::Write(ThemeExport(Theme()));
}
