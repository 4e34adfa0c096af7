// Where the window tests click the theme panel and read its colours, with the editor at its
// default scale.
#pragma once

#include "PointerGestures.hpp"

inline constexpr WindowPoint kThemesToggle{435, 35};
// The theme panel opens at (50, 120); its two file buttons sit in its top row.
inline constexpr WindowPoint kSaveButton{211, 158};
inline constexpr WindowPoint kLoadButton{288, 158};
// A point of the editor's panel that the theme panel leaves uncovered; it shows subBackground.
inline constexpr WindowPoint kPanelPoint{15, 300};
