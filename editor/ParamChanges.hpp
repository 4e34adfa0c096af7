// What the parameter controls did with one button event, per parameter: the editor turns it
// into parameter values and edit gestures for the host.
#pragma once

#include "Fader.hpp"
#include "ParamIndex.hpp"

#include <array>

struct ParamChanges {
    bool handled = false;
    std::array<bool, kParamCount> changed{};
    std::array<bool, kParamCount> begin{};
    std::array<bool, kParamCount> end{};

    // A fader's or text slider's result for its parameter; its reset is a change.
    void Add(ParamIndex index, const Fader::MouseResult& result)
    {
        handled = handled || result.handled;
        changed[index] = result.reset;
        begin[index] = result.begin;
        end[index] = result.end;
    }

    void AddToggle(ParamIndex index, bool toggled)
    {
        handled = handled || toggled;
        changed[index] = toggled;
    }
};
