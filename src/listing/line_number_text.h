#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace listing {

inline constexpr std::size_t line_number_width = 5;

// The five-digit line-number field: the number with leading zeros, or its last five digits
// from 100000 on (100000 gives 00000).
std::string LINENUMTEXT(std::int64_t n);  // n from 1 up

// Appends LINENUMTEXT(n) to `out`, without a text of its own.
void append_line_number(std::string& out, std::int64_t n);

// The field of the next line counted in place, and the two blanks after it: each advance() adds
// one to the five digits, 99999 going on to 00000, as LINENUMTEXT shows the count.
class LineNumberField {
 public:
  static constexpr std::size_t size = line_number_width + 2;

  void advance() {
    for (std::size_t k = line_number_width; k-- > 0;) {
      if (++text_[k] <= '9') return;
      text_[k] = '0';
    }
  }
  // The field of the line counted last, and its two blanks.
  std::string_view text() const { return {text_, size}; }

 private:
  char text_[size] = {'0', '0', '0', '0', '0', ' ', ' '};
};

}  // namespace listing
