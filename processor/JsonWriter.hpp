// Writes a value as compact JSON: members in the order of their description, no whitespace.
#pragma once

#include "JsonNumberText.hpp"
#include "JsonRecord.hpp"

#include <concepts>
#include <string>
#include <vector>

namespace json::detail {

// Declared first because objects and arrays write their parts through it, recursing through nested
// records and lists.
template <class T>
void WriteValue(std::string& out, const T& value);

template <Described Record>
void WriteObject(std::string& out, const Record& record)
{
    // The first member is preceded by the opening brace, and each later one by a comma.
    char separator = '{';
    const auto writeMember = [&](const auto& field) {
        out += separator;
        separator = ',';
        out += '"';
        // Keys are copied as they stand in the description, without escaping.
        out += field.key;
        out += "\":";
        WriteValue(out, record.*field.member);
    };
    std::apply([&](const auto&... field) { (writeMember(field), ...); }, Description<Record>::fields);
    out += '}';
}

template <class Element>
void WriteArray(std::string& out, const std::vector<Element>& list)
{
    out += '[';
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i != 0)
            out += ',';
        WriteValue(out, list[i]);
    }
    out += ']';
}

template <class T>
void WriteValue(std::string& out, const T& value)
{
    // bool is tested before std::integral, which it also satisfies, so it comes out as true or
    // false rather than 1 or 0. Any other type must be a std::vector to compile.
    if constexpr (std::same_as<T, bool>)
        out += value ? "true" : "false";
    else if constexpr (std::same_as<T, float>)
        AppendFloat(out, value);
    else if constexpr (std::integral<T>)
        AppendInteger(out, value);
    else if constexpr (Described<T>)
        WriteObject(out, value);
    else
        WriteArray(out, value);
}

}  // namespace json::detail
