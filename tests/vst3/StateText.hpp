// Editing the kit's saved state stream the way a foreign or damaged project would hold it.
#pragma once

#include <string>
#include <vector>

// The stream with the text of state `key` replaced by `text`. The kit keeps each state as the
// key and the text, each ending in a zero byte. Throws std::runtime_error when the key is not
// in the stream.
std::vector<char> WithStateText(const std::vector<char>& stream, const std::string& key, const std::string& text);

// Where the text of state `key` starts in the stream. Throws like WithStateText.
std::size_t StateTextOffset(const std::vector<char>& stream, const std::string& key);

// The text of state `key` in the stream. Throws like WithStateText.
std::string StateTextOf(const std::vector<char>& stream, const std::string& key);
