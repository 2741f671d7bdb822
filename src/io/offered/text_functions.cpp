/*
 * Cuts, searches, trims and converts byte strings, with positions counted from 1. Numeric
 * arguments are checked before they are cast to unsigned sizes, where a negative one would turn
 * huge. The parts cut from a text go through make_text to become the returned string.
 */
#include "io/offered/text_functions.h"

#include <algorithm>
#include <new>

#include "io/numbered_error.h"

namespace io {

std::string character_text(int n) {
  require_argument(n >= 0 && n <= 255);
  return std::string(1, static_cast<char>(n));
}

std::string blanks(int n) {
  require_argument(n >= 0);
  try {
    return std::string(static_cast<std::size_t>(n), ' ');
  } catch (const std::bad_alloc&) {
    raise_error(err::out_of_string_space);
  }
}

std::string left_part(std::string_view text, int n) {
  require_argument(n >= 0);
  return make_text(text.substr(0, static_cast<std::size_t>(n)));
}

std::string right_part(std::string_view text, int n) {
  require_argument(n >= 0);
  // Without this limit, an n above the text's length would wrap the start around to a huge offset.
  const std::size_t count = std::min(text.size(), static_cast<std::size_t>(n));
  return make_text(text.substr(text.size() - count));
}

std::string middle_part(std::string_view text, int p, int n) {
  require_argument(p >= 1 && n >= 0);
  const std::size_t start = static_cast<std::size_t>(p - 1);
  // substr throws when the start lies past the end, so such a p is answered here with an empty
  // text.
  if (start >= text.size()) return {};
  return make_text(text.substr(start, static_cast<std::size_t>(n)));
}

int find_text(std::string_view text, std::string_view pattern, int p) {
  require_argument(p >= 1);
  if (text.empty()) return 0;
  const std::size_t start = static_cast<std::size_t>(p - 1);
  // An empty pattern matches at p itself while p is within the text: with 3 characters, p = 3
  // gives 3 and p = 4 gives 0.
  if (pattern.empty()) return start < text.size() ? p : 0;
  if (start >= text.size()) return 0;
  const std::size_t found = text.find(pattern, start);
  return found == std::string_view::npos ? 0 : static_cast<int>(found + 1);
}

int character_code(std::string_view text) {
  require_argument(!text.empty());
  return static_cast<unsigned char>(text[0]);
}

std::int32_t long_of_text(std::string_view text) {
  require_argument(text.size() >= 4);
  std::uint32_t value = 0;
  // Goes from the fourth byte down, so the first ends up lowest: 01 02 00 00 gives 513.
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(text[i]);
  return static_cast<std::int32_t>(value);
}

std::string trim_left(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : make_text(text.substr(first));
}

std::string trim_right(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : make_text(text.substr(0, last + 1));
}

std::string trim(std::string_view text) { return trim_left(trim_right(text)); }

}  // namespace io
