// Reading a small file the user or another program may have swapped for something else.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

// The whole content of the file at the path when it is a regular file of at most `limit`
// bytes, as raw bytes; nothing when it is missing, cannot be opened or read, is anything but
// a regular file (a FIFO, a device, a folder) or is larger. Never waits for another process.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, std::size_t limit) noexcept;
