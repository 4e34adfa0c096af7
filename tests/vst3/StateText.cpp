/*
 * Finds a state's text in a saved stream by searching for the key framed by zero bytes, then reads
 * the text up to its terminator or splices new text in its place.
 */
#include "StateText.hpp"

#include <algorithm>
#include <stdexcept>

std::size_t StateTextOffset(const std::vector<char>& stream, const std::string& key)
{
    // The leading zero makes the key match only where a field starts, not at the tail of a longer
    // key; e.g. "gain" in "x\0gain\0-6\0" gives the offset of "-6".
    const std::string field = std::string(1, '\0') + key + '\0';
    const auto at = std::search(stream.begin(), stream.end(), field.begin(), field.end());
    if (at == stream.end())
        throw std::runtime_error("no state \"" + key + "\" in the stream");
    return static_cast<std::size_t>(at - stream.begin()) + field.size();
}

std::string StateTextOf(const std::vector<char>& stream, const std::string& key)
{
    const auto textBegin = stream.begin() + static_cast<std::ptrdiff_t>(StateTextOffset(stream, key));
    return std::string(textBegin, std::find(textBegin, stream.end(), '\0'));
}

std::vector<char> WithStateText(const std::vector<char>& stream, const std::string& key, const std::string& text)
{
    const auto textBegin = stream.begin() + static_cast<std::ptrdiff_t>(StateTextOffset(stream, key));
    // The old text ends at the next zero or at the stream's end; everything from there on,
    // terminator included, is copied after the new text.
    const auto textEnd = textBegin + static_cast<std::ptrdiff_t>(StateTextOf(stream, key).size());
    std::vector<char> edited(stream.begin(), textBegin);
    edited.insert(edited.end(), text.begin(), text.end());
    edited.insert(edited.end(), textEnd, stream.end());
    return edited;
}
