// How a record appears in JSON: each member under its key, in the order written.
// A record takes part through its own json::Description: a tuple of Fields.
#pragma once

#include <string_view>
#include <tuple>

namespace json {

template <class Record, class Member>
struct Field {
    std::string_view key;
    Member Record::*member;
};

// Spelled out for compilers without deduction from aggregate initialisation (clang before 17).
template <class Record, class Member>
Field(std::string_view, Member Record::*) -> Field<Record, Member>;

template <class Record>
struct Description;

template <class T>
concept Described = requires { Description<T>::fields; };

}  // namespace json
