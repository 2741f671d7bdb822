#pragma once

#include <cstdint>
#include <string>

namespace listing {

// The five-digit line-number field: the number with leading zeros, or its last five digits
// from 100000 on (100000 gives 00000).
std::string LINENUMTEXT(std::int64_t n);  // n from 1 up

}  // namespace listing
