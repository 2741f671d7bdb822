#include "listing/file_listing.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "io/channels.h"
#include "listing/line_number_text.h"
#include "listing/line_text.h"
#include "listing/page_header.h"
#include "listing/printer_texts.h"
#include "listing/prnout.h"
#include "listing/row_text.h"

namespace listing {
namespace {

constexpr std::size_t split_width = 150;  // characters of a line on one row
constexpr int rows_per_page = 40;         // a page break follows the row that reaches this
constexpr int most_rows_on_a_page = 41;   // a line that starts as row 40 may add one more
constexpr std::string_view gap_after_number = "  ";
constexpr std::string_view continuation_indent = "       ";

// The listing of one file under way: its page and row counts, and the rows of the current line
// that have not gone out yet. Its buffers serve every line of the file.
class Listing {
 public:
  Listing(std::string_view file_name, Trap& active_trap)
      : file_name_(file_name), active_trap_(active_trap) {}

  void run();

 private:
  void print_line(std::int64_t line_number);
  void add_continuation_rows(std::string_view piece);
  void add_row_text(std::string_view text);
  void send_rows();
  void page_break();

  std::string_view file_name_;
  Trap& active_trap_;
  std::int32_t page_number_ = 1;
  int row_count_ = 0;  // listing rows on the current page, the header's not counted
  std::string source_line_;  // the line as read
  LineText line_;            // the line as its rows show it
  std::string rows_;         // the rows not yet sent
};

void Listing::run() {
  PAGEHEADER(file_name_, page_number_);
  std::int64_t line_number = 0;
  for (;;) {
    // The end-of-file test reads ahead, so it runs under the read-error trap too: a source that
    // fails there is a file that cannot be read, not a printer that does not respond.
    active_trap_ = Trap::read_error;
    if (io::end_of_file(io::source_channel)) break;
    io::read_line(io::source_channel, source_line_);
    ++line_number;

    active_trap_ = Trap::printer_error;
    line_.take(source_line_, line_number == 1);
    print_line(line_number);
  }
  active_trap_ = Trap::printer_error;
}

// The numbered row takes the line's first 150 characters up to its first form feed; every other
// character goes on continuation rows. Each form feed ends the page unless it holds no row yet.
void Listing::print_line(std::int64_t line_number) {
  const std::string_view text = line_.text();
  const std::vector<std::size_t>& cuts = line_.cuts();
  const std::size_t first_piece_end = cuts.empty() ? text.size() : cuts.front();
  const std::size_t numbered_end = std::min(first_piece_end, split_width);

  append_line_number(rows_, line_number);
  rows_.append(gap_after_number);
  add_row_text(text.substr(0, numbered_end));
  add_continuation_rows(text.substr(numbered_end, first_piece_end - numbered_end));
  for (std::size_t k = 0; k < cuts.size(); ++k) {
    if (row_count_ > 0) page_break();
    const std::size_t piece_end = k + 1 < cuts.size() ? cuts[k + 1] : text.size();
    add_continuation_rows(text.substr(cuts[k], piece_end - cuts[k]));
  }
  send_rows();
  if (row_count_ >= rows_per_page) page_break();
}

void Listing::add_continuation_rows(std::string_view piece) {
  for (std::size_t at = 0; at < piece.size(); at += split_width) {
    if (row_count_ == most_rows_on_a_page) page_break();
    rows_.append(continuation_indent);
    add_row_text(piece.substr(at, split_width));
  }
}

void Listing::add_row_text(std::string_view text) {
  if (line_.printable()) {
    rows_.append(text);
  } else {
    append_row_text(rows_, text);
  }
  rows_.append(line_end_text);
  ++row_count_;
}

// The rows of one line that lie on one page go out in one write.
void Listing::send_rows() {
  if (rows_.empty()) return;
  PRNOUT(rows_);
  rows_.clear();
}

void Listing::page_break() {
  send_rows();
  PRNOUT(form_feed_text);
  row_count_ = 0;
  ++page_number_;
  PAGEHEADER(file_name_, page_number_);
}

}  // namespace

void list_file(std::string_view file_name, Trap& active_trap) {
  Listing(file_name, active_trap).run();
}

}  // namespace listing
