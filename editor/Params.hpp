// The group of text controls: the drive and mix sliders and the dc filter, symmetry and clipper
// switches, laid out on the editor's main panel.
#pragma once

#include "DrawContext.hpp"
#include "ParamChanges.hpp"
#include "TextBool.hpp"
#include "TextSlider.hpp"
#include "UIData.hpp"

#include <Widget.hpp>

#include <cstdint>

class Params {
public:
    // Gives the drive record its dB format.
    Params(UIData& data, DrawContext& context, float scale);

    // Every control sees the event, in the order drive, mix, dc filter, symmetry, clipper.
    ParamChanges OnMouse(const DGL::Widget::MouseEvent& ev);
    ParamChanges OnMouse(const DGL::Widget::MouseEvent& ev, std::int64_t now);
    void Draw();
    void SetScale(float scale);

    TextSlider drive;
    TextSlider mix;
    TextBool dcFilter;
    TextBool symmetry;
    TextBool clipper;
};
