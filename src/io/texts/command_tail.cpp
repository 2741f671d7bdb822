/*
 * Narrows a view to the filespec, then copies it once, in upper case.
 */
#include "io/texts/command_tail.h"

#include "io/texts/text_operations.h"

namespace io {

std::string command_tail(std::string_view typed) {
  const std::size_t first = typed.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  std::string_view tail = typed.substr(first);
  // The explicit length keeps NUL in the set of terminators.
  tail = tail.substr(0, tail.find_first_of(std::string_view("\r\0", 2)));
  return upper_case(tail);
}

}  // namespace io
