/*
 * Builds the small texts of the printer stream: commands led by the escape character, and decimal
 * numbers.
 */
#include "listing/job/printer_texts.h"

namespace listing {

std::string printer_command(std::string_view literal) {
  std::string command;
  command.reserve(escape_text.size() + literal.size());
  return command.append(escape_text).append(literal);
}

void append_decimal(std::string& out, std::uint64_t n) {
  char digits[20];  // the most that a 64-bit number has
  // Digits fill the buffer from its end: 305 stores 5, 0, 3.
  char* first = digits + sizeof digits;
  do {
    *--first = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  out.append(first, digits + sizeof digits);
}

}  // namespace listing
