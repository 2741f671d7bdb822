#pragma once

#include <cstdint>
#include <string>

namespace listing {

inline constexpr std::size_t line_number_width = 5;

// The five-digit line-number field: the number with leading zeros, or its last five digits
// from 100000 on (100000 gives 00000).
std::string LINENUMTEXT(std::int64_t n);  // n from 1 up

// Appends LINENUMTEXT(n) to `out`, without a text of its own.
void append_line_number(std::string& out, std::int64_t n);

}  // namespace listing
