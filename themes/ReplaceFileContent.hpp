// Saving a file so that a failure leaves the one it was to replace as it was.
#pragma once

#include <filesystem>
#include <string_view>

// Writes the content to a new file beside the target and renames it over the target only when
// every write, the flush to the disk and the close succeeded; otherwise removes the new file
// and leaves the target untouched. A target that exists must be a regular file that may be
// written: its permissions stay. On Linux a symbolic link is followed and the file it names is
// replaced. Whether the target now holds the content.
bool ReplaceFileContent(const std::filesystem::path& target, std::string_view content) noexcept;
