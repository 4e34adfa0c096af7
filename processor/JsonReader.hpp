// Reads a value of a known type from a JSON text. The type decides the shape expected,
// so nesting is bounded by the record types and never by the text.
#pragma once

#include "JsonCursor.hpp"
#include "JsonRecord.hpp"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace json::detail {

template <class T>
bool ReadValue(Cursor& in, T& value);

template <class Record>
bool ReadMember(Cursor& in, Record& record, std::string_view key)
{
    bool ok = false;
    const bool known = std::apply(
        [&](const auto&... field) {
            return ((field.key == key && ((ok = in.ReadColon() && ReadValue(in, record.*field.member)), true)) || ...);
        },
        Description<Record>::fields);
    return known ? ok : in.FailUnknownKey(key);
}

// Members may come in any order; one the text lacks keeps its value, one given twice is read twice.
template <Described Record>
bool ReadObject(Cursor& in, Record& record)
{
    if (!in.Open('{', ErrorCode::expected_brace))
        return false;
    if (in.CloseIf('}'))
        return true;
    for (;;) {
        std::string_view key;
        if (!in.ReadKey(key) || !ReadMember(in, record, key))
            return false;
        switch (in.AfterValue('}')) {
        case Next::member: continue;
        case Next::closed: return true;
        case Next::failed: return false;
        }
    }
}

// Read over what the list holds, position by position: a list read twice keeps the
// first reading's members where the second leaves them out.
template <class Element>
bool ReadArray(Cursor& in, std::vector<Element>& list)
{
    if (!in.Open('[', ErrorCode::expected_bracket))
        return false;
    std::size_t count = 0;
    if (!in.CloseIf(']')) {
        for (Next next = Next::member; next == Next::member; next = in.AfterValue(']')) {
            if (count == list.size())
                list.emplace_back();
            if (!ReadValue(in, list[count]))
                return false;
            ++count;
        }
        if (in.error())
            return false;
    }
    list.resize(count);
    return true;
}

template <class T>
bool ReadValue(Cursor& in, T& value)
{
    if constexpr (std::same_as<T, bool>)
        return in.ReadBool(value);
    else if constexpr (std::same_as<T, float>)
        return in.ReadFloat(value);
    else if constexpr (std::same_as<T, std::uint64_t>)
        return in.ReadUnsigned(value);
    else if constexpr (std::same_as<T, std::int32_t>)
        return in.ReadSigned(value);
    else if constexpr (Described<T>)
        return ReadObject(in, value);
    else
        return ReadArray(in, value);
}

}  // namespace json::detail
