/*
 * Builds the upper-cased text on a copy, so the caller's bytes stay unchanged.
 */
#include "codepage/ascii.h"

namespace codepage {

std::string ascii_upper_case(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = ascii_upper(c);
  return result;
}

}  // namespace codepage
