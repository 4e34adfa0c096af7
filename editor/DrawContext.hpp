// What every widget draws with: the editor's NanoVG context and the theme in force.
#pragma once

#include "Theme.hpp"

#include "src/nanovg/nanovg.h"

struct DrawContext {
    NVGcontext* nvg = nullptr;
    Theme theme;
};
