// Colours of the default theme that the window tests read back from the editor's pixels.
#pragma once

#include <cstdint>

inline constexpr std::uint32_t kHeaderColour = 0x212222;
inline constexpr std::uint32_t kPanelColour = 0x1C2224;  // the default "subBackground"
inline constexpr std::uint32_t kKnobColour = 0x6BFF81;
