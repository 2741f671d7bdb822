#pragma once

#include <cstdint>
#include <string>

namespace listing {

// Appends `n` as plain decimal digits: no sign, no blank, no leading zero ("0" for 0). The
// printer texts are built with it instead of a formatting call.
void append_decimal(std::string& out, std::uint64_t n);

}  // namespace listing
