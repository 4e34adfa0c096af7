// The per-user settings file: the editor-scale index that every instance of the plug-in shares.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

// The user's configuration folder from the environment; throws std::runtime_error when the
// environment names none.
std::filesystem::path GetConfigBase();

// Creates the settings folder with every missing parent and returns the settings file's path;
// throws when there is no base folder or the folders cannot be made.
std::filesystem::path GetConfigFile();

// The stored scale index, 1 for a text that is no index 0..7; nothing when there is no file,
// it is empty or cannot be read, or the settings folder cannot be found or made.
std::optional<std::int32_t> ReadScaleSetting() noexcept;

// Stores the index; a failure leaves things as they were (or the file short) and is not reported.
void WriteScaleSetting(std::int32_t index) noexcept;
