// The one place where the system's JSON texts are written and read. A record takes part
// through its json::Description (JsonRecord.hpp); numbers, booleans and lists of those
// records need nothing more.
#pragma once

#include "JsonError.hpp"
#include "JsonReader.hpp"
#include "JsonRecord.hpp"
#include "JsonWriter.hpp"

#include <string>
#include <string_view>

namespace json {

// A float that is not finite is written as null, which no reader accepts.
template <class T>
std::string Write(const T& value)
{
    std::string out;
    out.reserve(2048);  // the theme text in one allocation
    detail::WriteValue(out, value);
    return out;
}

// Reads one value from the start of the text; what follows it is not examined. After an
// error the value keeps whatever was read before the point of failure.
template <class T>
Error Read(T& value, std::string_view text)
{
    if (text.empty())
        return {ErrorCode::no_read_input, 0};
    detail::Cursor in(text);
    detail::ReadValue(in, value);
    return in.error();
}

template <class T>
Error Read(T& value, const char* nulTerminatedText)
{
    return Read(value, nulTerminatedText != nullptr ? std::string_view(nulTerminatedText) : std::string_view());
}

}  // namespace json
