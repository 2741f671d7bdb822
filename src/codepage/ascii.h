#pragma once

#include <string>
#include <string_view>

// The ASCII part of code page 437 as the program treats it: upper case and the control bytes.
namespace codepage {

// `c` with a to z made A to Z; every other byte, above 7Fh too, as it is.
constexpr char ascii_upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// `text` with a to z made A to Z, byte by byte.
inline std::string ascii_upper_case(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = ascii_upper(c);
  return result;
}

// True for the bytes that are control codes, not characters: 00h-1Fh and 7Fh.
constexpr bool is_control_byte(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

}  // namespace codepage
