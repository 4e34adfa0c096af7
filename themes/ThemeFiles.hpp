// Theme files: the theme JSON text on its own in a file of the user's choice.
#pragma once

#include "Theme.hpp"

#include <optional>
#include <string>
#include <string_view>

// Applies a theme text's colours only when the whole text reads as a theme; a colour the
// text lacks becomes the default one. Returns whether it applied.
bool ApplyThemeText(std::string_view text, Theme& theme);

// Writes the theme's compact text; a file that cannot be written is skipped silently.
void SaveThemeFile(const char* path, const Theme& theme) noexcept;

// Applies the file's colours to the theme only when its text reads as a theme, and then
// returns that text exactly as read; otherwise changes nothing and returns nothing.
std::optional<std::string> LoadThemeFile(const char* path, Theme& theme) noexcept;
