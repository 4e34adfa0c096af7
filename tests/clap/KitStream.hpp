// The kit's state stream: NUL-terminated texts (section markers, then key and value pairs)
// closed by a 0xFE byte and a NUL. Tests take a saved stream apart to read or change a state.
#pragma once

#include "ClapHost.hpp"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

using KitTexts = std::vector<std::string>;

inline KitTexts SplitKitStream(const std::vector<uint8_t>& stream)
{
    KitTexts texts;
    std::string text;
    for (uint8_t byte : stream) {
        if (byte == 0xFE && text.empty())
            return texts;
        if (byte == 0) {
            texts.push_back(std::move(text));
            text.clear();
        } else {
            text.push_back(static_cast<char>(byte));
        }
    }
    throw std::runtime_error("kit stream without its end mark");
}

inline std::vector<uint8_t> JoinKitStream(const KitTexts& texts)
{
    std::vector<uint8_t> stream;
    for (const std::string& text : texts) {
        stream.insert(stream.end(), text.begin(), text.end());
        stream.push_back(0);
    }
    stream.push_back(0xFE);
    stream.push_back(0);
    return stream;
}

// The text kept under a key in one section of the stream: "state" or "parameters".
inline std::string& SectionText(KitTexts& texts, const std::string& section, const std::string& key)
{
    const auto begin = std::find(texts.begin(), texts.end(), "__dpf_" + section + "_begin__");
    const auto end = std::find(begin, texts.end(), "__dpf_" + section + "_end__");
    for (auto it = begin + 1; it < end - 1; it += 2) {
        if (*it == key)
            return *(it + 1);
    }
    throw std::runtime_error("no " + section + " entry " + key);
}

inline std::string& StateText(KitTexts& texts, const std::string& key)
{
    return SectionText(texts, "state", key);
}

// A parameter's value text, keyed by its symbol.
inline std::string& ParamText(KitTexts& texts, const std::string& symbol)
{
    return SectionText(texts, "parameters", symbol);
}

inline std::vector<uint8_t> SavedState(const ClapInstance& instance)
{
    std::vector<uint8_t> data;
    if (!instance.SaveState(data))
        throw std::runtime_error("save failed");
    return data;
}
