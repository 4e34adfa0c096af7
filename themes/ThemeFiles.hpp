// Theme files: the theme JSON text on its own in a file of the user's choice.
#pragma once

#include "Theme.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Far above any real theme (the written text has about 1,400 bytes), and small enough that a
// file that is no theme costs the editor and the project nothing: a larger file is unreadable.
inline constexpr std::size_t kThemeFileLimit = std::size_t{1} << 20;

// Applies a theme text's colours only when the whole text reads as a theme; a colour the
// text lacks becomes the default one. Returns whether it applied.
bool ApplyThemeText(std::string_view text, Theme& theme);

// Replaces the file with the theme's compact text. A file that cannot be written, or a write
// that fails part way, leaves the file as it was; nothing is reported.
void SaveThemeFile(const char* path, const Theme& theme) noexcept;

// Applies the file's colours to the theme only when it is a regular file within the limit and
// its text reads as a theme, and then returns that text exactly as read; otherwise changes
// nothing and returns nothing. Paths are the kit's, in UTF-8.
std::optional<std::string> LoadThemeFile(const char* path, Theme& theme) noexcept;
