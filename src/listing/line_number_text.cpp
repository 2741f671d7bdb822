#include "listing/line_number_text.h"

namespace listing {

std::string LINENUMTEXT(std::int64_t n) {
  // The count is kept exactly, so the field keeps counting where a single-precision line
  // number would stop at 16,777,216 or turn into an exponent text at 10,000,000.
  std::string digits = "00000" + std::to_string(n);
  return digits.substr(digits.size() - 5);
}

}  // namespace listing
