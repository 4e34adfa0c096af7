// The editor's palette, and the 21 of its colours that themes store as plain floats.
#pragma once

#include "JsonRecord.hpp"

#include <Color.hpp>

#include <string>

// Declared ahead so that Theme can name it in its assignment operator.
struct ThemeExport;

// Holds 24 colours. The 21 listed in kStored travel through ThemeExport; the three marked below do
// not.
struct Theme {
    DGL::Color background;
    DGL::Color subBackground;
    DGL::Color headerBackground;  // not stored
    DGL::Color hoverBackground;
    DGL::Color nodeBackground;
    DGL::Color nodeBackground2;
    DGL::Color knob;
    DGL::Color knobTip;
    DGL::Color faderLayer1;
    DGL::Color faderLayer2;
    DGL::Color faderTrack;
    DGL::Color checkboxOffBg;
    DGL::Color checkboxOnBg;
    DGL::Color checkboxSwitch;
    DGL::Color shaperVLine;
    DGL::Color shaperHLine;
    DGL::Color shaperShapeGradStart;
    DGL::Color shaperShapeGradEnd;
    DGL::Color shaperDot;
    DGL::Color shaperCurveDot;
    DGL::Color shaperHighlitedDot;
    DGL::Color shaperFrame;  // not stored
    DGL::Color font;
    DGL::Color shadow;  // not stored

    // Fills every colour from a fixed HTML code, all opaque except shadow.
    Theme();

    // Takes the 21 stored colours, each channel clamped into 0..1; the others stay.
    void operator=(const ThemeExport& stored);
};

// The member names are the keys of theme texts and their order is the written order.
struct ThemeExport {
    // One colour as four floats, written as an object with keys r, g, b and a.
    struct color {
        float r;
        float g;
        float b;
        float a;
    };

    color background;
    color subBackground;
    color hoverBackground;
    color nodeBackground;
    color nodeBackground2;
    color knob;
    color knobTip;
    color faderLayer1;
    color faderLayer2;
    color faderTrack;
    color checkboxOffBg;
    color checkboxOnBg;
    color checkboxSwitch;
    color shaperVLine;
    color shaperHLine;
    color shaperShapeGradStart;
    color shaperShapeGradEnd;
    color shaperDot;
    color shaperCurveDot;
    color shaperHighlitedDot;
    color font;

    // Leaves the channels without a set value; json::Read then writes every key the text gives.
    ThemeExport() = default;
    // Not explicit, so a Theme converts implicitly wherever a ThemeExport is expected. It copies
    // the 21 colours through kStored.
    ThemeExport(const Theme& theme);
};

// The default palette as a theme text: the "theme" state before any edit.
std::string DefaultThemeText();

// The channel keys are written in the order r, g, b, a. Any other key inside a colour fails with
// unknown_key.
template <>
struct json::Description<ThemeExport::color> {
    static constexpr std::tuple fields{
        Field{"r", &ThemeExport::color::r},
        Field{"g", &ThemeExport::color::g},
        Field{"b", &ThemeExport::color::b},
        Field{"a", &ThemeExport::color::a},
    };
};

// Adding a stored colour takes a member here, in ThemeExport and in Theme, plus a pair in kStored.
// A member missing from this list is neither written nor read.
template <>
struct json::Description<ThemeExport> {
    static constexpr std::tuple fields{
        Field{"background", &ThemeExport::background},
        Field{"subBackground", &ThemeExport::subBackground},
        Field{"hoverBackground", &ThemeExport::hoverBackground},
        Field{"nodeBackground", &ThemeExport::nodeBackground},
        Field{"nodeBackground2", &ThemeExport::nodeBackground2},
        Field{"knob", &ThemeExport::knob},
        Field{"knobTip", &ThemeExport::knobTip},
        Field{"faderLayer1", &ThemeExport::faderLayer1},
        Field{"faderLayer2", &ThemeExport::faderLayer2},
        Field{"faderTrack", &ThemeExport::faderTrack},
        Field{"checkboxOffBg", &ThemeExport::checkboxOffBg},
        Field{"checkboxOnBg", &ThemeExport::checkboxOnBg},
        Field{"checkboxSwitch", &ThemeExport::checkboxSwitch},
        Field{"shaperVLine", &ThemeExport::shaperVLine},
        Field{"shaperHLine", &ThemeExport::shaperHLine},
        Field{"shaperShapeGradStart", &ThemeExport::shaperShapeGradStart},
        Field{"shaperShapeGradEnd", &ThemeExport::shaperShapeGradEnd},
        Field{"shaperDot", &ThemeExport::shaperDot},
        Field{"shaperCurveDot", &ThemeExport::shaperCurveDot},
        Field{"shaperHighlitedDot", &ThemeExport::shaperHighlitedDot},
        Field{"font", &ThemeExport::font},
    };
};
