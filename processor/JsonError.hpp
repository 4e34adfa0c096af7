// The result of reading a JSON text: what went wrong and how far reading got.
#pragma once

#include <cstddef>

namespace json {

enum class ErrorCode {
    none,
    no_read_input,
    expected_brace,
    expected_bracket,
    expected_quote,
    unknown_key,
    expected_colon,
    expected_comma_or_end,
    parse_number_failure,
    expected_true_or_false,
    unexpected_end,
};

struct Error {
    ErrorCode code = ErrorCode::none;
    std::size_t position = 0;  // offset into the text where reading stopped
    explicit operator bool() const { return code != ErrorCode::none; }
};

}  // namespace json
