#include "listing/line_number_text.h"

namespace listing {

void append_line_number(std::string& out, std::int64_t n) {
  // The count is kept exactly, so the field keeps counting where a single-precision line
  // number would stop at 16,777,216 or turn into an exponent text at 10,000,000.
  // Only the last five digits show; they are worked out on a 32-bit number, which is cheaper.
  auto shown = static_cast<std::uint32_t>(n % 100'000);
  char field[line_number_width];
  for (std::size_t k = line_number_width; k-- > 0; shown /= 10)
    field[k] = static_cast<char>('0' + shown % 10);
  out.append(field, line_number_width);
}

std::string LINENUMTEXT(std::int64_t n) {
  std::string field;
  append_line_number(field, n);
  return field;
}

}  // namespace listing
