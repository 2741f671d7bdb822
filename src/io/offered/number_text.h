// Offered to callers of the DOS-call interface; the program itself does not call them.
// Kept, with their tests, as part of that interface.
#pragma once

#include <cstdint>
#include <string>

namespace io {

// The text of a real: a blank or "-" for the sign, then at most 7 significant digits in plain
// form (".5", "150") or exponent form ("1E+07", "1.234568E+07").
std::string number_text(float value);
// The text of a long: a blank or "-", then all its digits.
std::string number_text(std::int32_t value);

}  // namespace io
