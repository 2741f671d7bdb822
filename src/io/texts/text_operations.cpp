/*
 * Builds new byte strings and turns a bad length or a failed allocation into a numbered error, so
 * callers need not catch standard exceptions.
 */
#include "io/texts/text_operations.h"

#include <new>
#include <stdexcept>

#include "codepage/cp437.h"
#include "io/numbered_error.h"

namespace io {

void require_argument(bool ok) {
  if (!ok) raise_error(err::illegal_function_call);
}

std::string make_text(std::string_view text) {
  try {
    return std::string(text);
  } catch (const std::bad_alloc&) {
    raise_error(err::out_of_string_space);
  } catch (const std::length_error&) {
    raise_error(err::out_of_string_space);
  }
}

std::string join(std::string_view first, std::string_view second) {
  // Tested before anything is allocated; a total of exactly 32,767 bytes still passes.
  require_argument(first.size() + second.size() <= max_text_length);
  try {
    std::string result;
    result.reserve(first.size() + second.size());
    result.append(first).append(second);
    return result;
  } catch (const std::bad_alloc&) {
    raise_error(err::out_of_string_space);
  }
}

std::string upper_case(std::string_view text) {
  std::string result = make_text(text);
  for (char& c : result) c = codepage::ascii_upper(c);
  return result;
}

std::string command_tail(std::string_view typed) {
  const std::size_t first = typed.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  std::string_view tail = typed.substr(first);
  // The length 2 keeps the NUL in the set, which a bare literal would lose. With neither byte
  // present the search gives npos, and substr keeps the whole tail.
  tail = tail.substr(0, tail.find_first_of(std::string_view("\r\0", 2)));
  return upper_case(tail);
}

}  // namespace io
