#include "listing/line_text.h"

#include <algorithm>

#include "listing/pc8.h"
#include "listing/printable_ascii.h"
#include "listing/printer_texts.h"
#include "listing/tab_stops.h"
#include "listing/utf8.h"

namespace listing {
namespace {

// True when the line's bytes all print as they stand: no tab, no form feed, nothing from 80h.
bool unchanged_by_conversion(std::string_view line) {
  return std::none_of(line.begin(), line.end(), [](char byte) {
    return byte == '\t' || byte == form_feed || static_cast<unsigned char>(byte) >= 0x80;
  });
}

}  // namespace

void LineText::take(std::string_view line, bool starts_file) {
  cuts_.clear();
  if (starts_file && line.starts_with(byte_order_mark)) line.remove_prefix(byte_order_mark.size());
  printable_ = is_printable_ascii(line);
  if (printable_ || unchanged_by_conversion(line)) {
    text_ = line;
    return;
  }
  convert(line);
  text_ = converted_;
}

void LineText::convert(std::string_view line) {
  converted_.clear();
  const bool utf8 = is_utf8_text(line);
  for (std::size_t at = 0; at < line.size();) {
    const char32_t c = utf8 ? next_character(line, at) : static_cast<unsigned char>(line[at++]);
    if (c == '\t') {
      // A form feed still counts as a character of the line here: tabs are expanded before the
      // line is cut.
      converted_.append(blanks_to_tab_stop(converted_.size() + cuts_.size()), ' ');
    } else if (c == static_cast<unsigned char>(form_feed)) {
      cuts_.push_back(converted_.size());
    } else if (utf8) {
      converted_.append(pc8_text(c));
    } else {
      converted_.push_back(static_cast<char>(c));
    }
  }
}

}  // namespace listing
