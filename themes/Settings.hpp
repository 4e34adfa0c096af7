// The per-user settings file: the editor-scale index that every instance of the plug-in shares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

// The file holds one digit; a larger one is not this plug-in's and is unreadable.
inline constexpr std::size_t kSettingsFileLimit = 4096;

// The user's configuration folder from the environment; throws std::runtime_error when the
// environment names none.
std::filesystem::path GetConfigBase();

// Creates the settings folder with every missing parent and returns the settings file's path;
// throws when there is no base folder or the folders cannot be made.
std::filesystem::path GetConfigFile();

// The scale index a settings file or "scale" state text names: the integer it begins with
// (after JSON white space, whatever follows), 1 for a text that begins with none or names
// no index 0..7.
std::int32_t ScaleIndexFromText(std::string_view text);

// The stored scale index, 1 for a text that is no index 0..7; nothing when there is no file,
// it is empty, cannot be read, is no regular file or is over the limit, or the settings
// folder cannot be found or made.
std::optional<std::int32_t> ReadScaleSetting() noexcept;

// Replaces the file with the index; a failure leaves the file as it was and is not reported.
void WriteScaleSetting(std::int32_t index) noexcept;
