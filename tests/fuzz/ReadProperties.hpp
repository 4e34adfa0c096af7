// What every reader must hold for any input, checked by the fuzz targets.
#pragma once

#include "Json.hpp"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

template <class T>
bool SameText(const T& a, const T& b)
{
    return json::Write(a) == json::Write(b);
}

// Reads the input into a copy of `start`, and returns the read error. Aborts when:
// - the error position lies beyond the text;
// - the NUL-terminated form of a text without NUL reads differently;
// - a text that read is not written back into one that reads to the same value.
template <class T>
json::Error CheckRead(const std::uint8_t* data, std::size_t size, const T& start, T& value)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    value = start;
    const json::Error error = json::Read(value, std::string_view(text));
    if (error.position > size)
        std::abort();

    if (text.find('\0') == std::string::npos) {
        T fromNulTerminated = start;
        const json::Error other = json::Read(fromNulTerminated, text.c_str());
        if (other.code != error.code || other.position != error.position || !SameText(value, fromNulTerminated))
            std::abort();
    }

    if (!error) {
        const std::string written = json::Write(value);
        T back = start;
        if (json::Read(back, written) || json::Write(back) != written)
            std::abort();
    }
    return error;
}
