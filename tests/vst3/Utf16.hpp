// VST3 hands some texts over as UTF-16; the plug-in's are plain ASCII.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The text up to its terminating zero; anything outside ASCII becomes '?'.
inline std::string Narrow(const int16_t* text, std::size_t capacity)
{
    std::string narrow;
    for (std::size_t i = 0; i < capacity && text[i] != 0; ++i)
        narrow += (text[i] > 0 && text[i] < 128) ? static_cast<char>(text[i]) : '?';
    return narrow;
}

// An ASCII text as VST3 takes it, with its terminating zero.
inline std::vector<int16_t> Widen(const std::string& text)
{
    std::vector<int16_t> wide(text.begin(), text.end());
    wide.push_back(0);
    return wide;
}
