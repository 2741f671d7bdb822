#include "listing/text/row_text.h"

#include <algorithm>

#include "listing/job/printer_texts.h"

namespace listing {
namespace {

bool control_byte(char byte) {
  const auto code = static_cast<unsigned char>(byte);
  return code < 0x20 || code == 0x7f;
}

}  // namespace

void append_row_text(std::string& out, std::string_view text) {
  for (auto start = text.begin();;) {
    const auto control = std::find_if(start, text.end(), control_byte);
    out.append(start, control);
    if (control == text.end()) return;
    out.append(escape_text).append(transparent_byte_command).push_back(*control);
    start = control + 1;
  }
}

}  // namespace listing
