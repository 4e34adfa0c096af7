// Walks a JSON text token by token. It never looks past the end of the text, and
// remembers the first error with the position where it arose.
#pragma once

#include "JsonError.hpp"

#include <cstdint>
#include <string_view>

namespace json::detail {

enum class Next { member, closed, failed };

class Cursor {
public:
    explicit Cursor(std::string_view text);

    const Error& error() const { return error_; }

    // Consumes the opening character of an object or array.
    bool Open(char opening, ErrorCode missing);
    // Consumes the closing character if it comes next, as in an empty object.
    bool CloseIf(char closing);
    // After a value: a comma (another member follows) or the closing character.
    Next AfterValue(char closing);
    // A key in double quotes. Escapes are not decoded, so an escaped key matches nothing.
    bool ReadKey(std::string_view& key);
    bool FailUnknownKey(std::string_view key);
    bool ReadColon();

    bool ReadBool(bool& value);
    bool ReadFloat(float& value);
    bool ReadUnsigned(std::uint64_t& value);
    bool ReadSigned(std::int32_t& value);

private:
    bool Fail(ErrorCode code, const char* at);
    void SkipWhitespace();
    bool AtToken();
    bool ScanDigits();
    bool ScanMagnitude(std::uint64_t& magnitude);

    const char* begin_;
    const char* pos_;
    const char* end_;
    Error error_;
};

}  // namespace json::detail
