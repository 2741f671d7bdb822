#include "listing/file_listing.h"

#include <cstdint>
#include <string>

#include "io/channels.h"
#include "listing/line_number_text.h"
#include "listing/page_header.h"
#include "listing/printer_texts.h"
#include "listing/prnout.h"

namespace listing {
namespace {

constexpr std::size_t split_width = 150;
constexpr int rows_per_page = 40;
constexpr std::string_view continuation_indent = "       ";

// Appends `text`, sending each escape byte as the PCL command for one byte of transparent
// print data followed by the byte itself.
void append_printable(std::string& out, std::string_view text) {
  constexpr char esc = '\x1b';
  for (std::size_t start = 0;;) {
    const std::size_t found = text.find(esc, start);
    out.append(text.substr(start, found - start));
    if (found == std::string_view::npos) return;
    out.append(escape_text()).append("&p1X").push_back(esc);
    start = found + 1;
  }
}

}  // namespace

std::string listing_rows(std::string_view line_number_field, std::string_view line) {
  // Built as a plain string, not a text of at most 32,767 bytes: the longest line that can be
  // read, with its number field, indent and line ends, is longer than that.
  const std::string_view first = line.substr(0, split_width);
  const std::string_view rest = line.size() > split_width ? line.substr(split_width) : "";
  std::string out;
  out.reserve(line.size() + 32);
  out.append(line_number_field).append("  ");
  append_printable(out, first);
  out.append(line_end_text());
  if (!rest.empty()) {
    out.append(continuation_indent);
    append_printable(out, rest);
    out.append(line_end_text());
  }
  return out;
}

void list_file(std::string_view file_name, Trap& active_trap) {
  std::int32_t page_number = 1;
  PAGEHEADER(file_name, page_number);
  std::int64_t line_number = 0;
  int row_count = 0;
  for (;;) {
    // The end-of-file test reads ahead, so it runs under the read-error trap too: a source that
    // fails there is a file that cannot be read, not a printer that does not respond.
    active_trap = Trap::read_error;
    if (io::end_of_file(io::source_channel)) break;
    const std::string line = io::read_line(io::source_channel);
    ++line_number;
    const std::string field = LINENUMTEXT(line_number);
    if (line.size() > split_width) ++row_count;

    active_trap = Trap::printer_error;
    PRNOUT(listing_rows(field, line));
    ++row_count;
    if (row_count >= rows_per_page) {
      PRNOUT(std::string(1, form_feed));
      row_count = 0;
      ++page_number;
      PAGEHEADER(file_name, page_number);
    }
  }
  active_trap = Trap::printer_error;
}

}  // namespace listing
