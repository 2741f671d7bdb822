/*
 * Copies runs of ordinary bytes whole and puts the one-byte transparent command before each
 * control byte; an empty row appends nothing.
 */
#include "listing/text/row_text.h"

#include <algorithm>

#include "codepage/ascii.h"
#include "listing/job/printer_texts.h"

namespace listing {
void append_row_text(std::string& out, std::string_view text) {
  for (auto start = text.begin();;) {
    const auto control = std::find_if(start, text.end(), codepage::is_control_byte);
    out.append(start, control);
    if (control == text.end()) return;
    out.append(escape_text).append(transparent_byte_command).push_back(*control);
    start = control + 1;
  }
}

}  // namespace listing
