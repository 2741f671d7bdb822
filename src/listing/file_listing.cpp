#include "listing/file_listing.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "io/channels/channels.h"
#include "io/channels/source_reader.h"
#include "listing/line_number_text.h"
#include "listing/page_header.h"
#include "listing/print_job.h"
#include "listing/text/line_text.h"

namespace listing {
namespace {

constexpr std::size_t split_width = 150;  // characters of a line on one row
constexpr int rows_per_page = 40;         // a line starts on the next page once a page has these
constexpr int most_rows_on_a_page = 41;   // a line that starts as row 40 may add one more
constexpr std::string_view continuation_indent = "       ";  // as wide as the number field
static_assert(continuation_indent.size() == LineNumberField::size);

// The listing of one file under way: its page and row counts, and the rows of the current line
// that have not gone out yet. A page starts only when a row is to go on it, so no page carries a
// header alone but the first. Its buffers serve every line of the file.
class Listing {
 public:
  Listing(io::Session& session, std::string_view file_name, Trap& active_trap, NameForm form,
          SourceEncoding encoding)
      : session_(session), file_name_(file_name), active_trap_(active_trap), headers_(form) {
    line_.read_as(encoding);
  }

  void run();

 private:
  bool print_if_ascii_line(const io::LinePiece& piece);
  bool print_if_converted_in_row(const io::LinePiece& piece, bool starts_file);
  bool print_if_plain_converted_line();
  void print_rows(std::string_view text);
  void print_continuation_rows(std::string_view text);
  void print_row(std::string_view field, std::string_view text);
  void add_piece();
  void add_text(std::string_view text);
  void start_row(int most_rows);
  void end_row();
  void send_rows();
  void page_break();

  io::Session& session_;
  std::string_view file_name_;
  Trap& active_trap_;
  io::Channel* printer_ = nullptr;
  PageHeaders headers_;
  LineNumberField number_;
  std::int32_t page_number_ = 1;
  int row_count_ = 0;         // listing rows on the current page, the header's not counted
  bool page_ended_ = false;   // a form feed ended the page: the next row goes on a new one
  bool row_open_ = false;     // the last row in rows_ has no line end yet
  std::size_t row_fill_ = 0;  // characters on the open row
  std::string piece_;         // the piece of a line, when the reader could not hand out a view
  LineText line_;             // the piece as its rows show it
  std::string rows_;          // the rows not yet sent
};

// Each line starts a numbered row; its characters fill rows of 150, every row after the first a
// continuation row. A long line is read and printed piece by piece.
void Listing::run() {
  printer_ = &io::binary_channel(session_, io::printer_channel);
  headers_.write(session_, file_name_, page_number_);
  active_trap_ = Trap::read_error;
  io::Channel& source = io::text_channel(session_, io::source_channel);
  bool first_line = true;
  for (;;) {
    // The end-of-file test reads ahead, so it runs under the read-error trap too: a source that
    // fails there is a file that cannot be read, not a printer that does not respond.
    active_trap_ = Trap::read_error;
    if (io::no_line_left(source)) break;
    io::LinePiece piece = io::next_piece(source, piece_);
    number_.advance();
    const bool starts_file = std::exchange(first_line, false);

    active_trap_ = Trap::printer_error;
    if (print_if_ascii_line(piece)) continue;
    start_row(rows_per_page);
    if (print_if_converted_in_row(piece, starts_file)) continue;
    if (piece.ends_line && print_if_plain_converted_line()) continue;
    rows_.append(number_.text());
    row_open_ = true;
    row_fill_ = 0;
    add_piece();
    while (!piece.ends_line) {
      send_rows();  // what was read of the line is printed before the next piece is read
      active_trap_ = Trap::read_error;
      piece = io::next_piece(source, piece_);
      active_trap_ = Trap::printer_error;
      line_.take_next(piece);
      add_piece();
    }
    end_row();
    send_rows();
  }
  active_trap_ = Trap::printer_error;
}

// Most lines are printable ASCII: their rows are written straight into the printer's block.
// False for any other line.
bool Listing::print_if_ascii_line(const io::LinePiece& piece) {
  if (!piece.printable() || !piece.ends_line) return false;
  start_row(rows_per_page);
  print_rows(piece.text);
  return true;
}

// A whole line that the UTF-8 windows convert at once into a row, as most UTF-8 lines are, is
// converted straight into its row in the printer's block, with no copy of its own; it has been
// started. Any other line is taken by line_ the usual way: false.
bool Listing::print_if_converted_in_row(const io::LinePiece& piece, bool starts_file) {
  const std::size_t room = LineNumberField::size + LineText::room_in_row(piece.text.size());
  if (!piece.ends_line || room > io::OutputBlock::most_reserved) {
    line_.take(piece, starts_file);
    return false;
  }
  char* const at = io::reserve(*printer_, room);
  if (!line_.take_into_row(piece, starts_file, at + LineNumberField::size, split_width))
    return false;
  std::memcpy(at, number_.text().data(), LineNumberField::size);
  const std::size_t size = LineNumberField::size + line_.text().size();
  std::memcpy(at + size, line_end_text.data(), line_end_text.size());
  io::commit(*printer_, size + line_end_text.size());
  return true;
}

// A whole line of other bytes that its conversion left with no form feed and no control byte to
// send as transparent data goes the same way. False for any other line.
bool Listing::print_if_plain_converted_line() {
  if (!line_.cuts().empty() || line_.may_hold_control_bytes()) return false;
  print_rows(line_.text());
  return true;
}

// The rows of a whole line, whose first row is started: its numbered row, then continuation rows.
[[gnu::always_inline]] inline void Listing::print_rows(std::string_view text) {
  if (text.size() <= split_width) return print_row(number_.text(), text);
  print_row(number_.text(), text.substr(0, split_width));
  print_continuation_rows(text.substr(split_width));
}

void Listing::print_continuation_rows(std::string_view text) {
  for (; !text.empty(); text.remove_prefix(std::min(text.size(), split_width))) {
    start_row(most_rows_on_a_page);
    print_row(continuation_indent, text.substr(0, split_width));
  }
}

// A row of `text`, which fits one row, after `field`, the line number or the indent of a
// continuation row: written straight into the printer's block.
[[gnu::always_inline]] inline void Listing::print_row(std::string_view field,
                                                      std::string_view text) {
  const std::size_t size = LineNumberField::size + text.size() + line_end_text.size();
  char* at = io::reserve(*printer_, size);
  std::memcpy(at, field.data(), LineNumberField::size);
  std::memcpy(at + LineNumberField::size, text.data(), text.size());
  std::memcpy(at + LineNumberField::size + text.size(), line_end_text.data(), line_end_text.size());
  io::commit(*printer_, size);
}

// A form feed ends the row and, once the page holds a row, the page; the text after it goes on
// on a continuation row of the next page.
void Listing::add_piece() {
  const std::string_view text = line_.text();
  std::size_t from = 0;
  for (const std::size_t cut : line_.cuts()) {
    add_text(text.substr(from, cut - from));
    end_row();
    if (row_count_ > 0) page_ended_ = true;
    from = cut;
  }
  add_text(text.substr(from));
}

void Listing::add_text(std::string_view text) {
  while (!text.empty()) {
    if (!row_open_ || row_fill_ == split_width) {
      end_row();
      start_row(most_rows_on_a_page);
      rows_.append(continuation_indent);
      row_open_ = true;
      row_fill_ = 0;
    }
    const std::string_view part = text.substr(0, split_width - row_fill_);
    if (!line_.may_hold_control_bytes()) {
      rows_.append(part);
    } else {
      append_row_text(rows_, part);
    }
    row_fill_ += part.size();
    text.remove_prefix(part.size());
  }
}

// A row goes on the current page unless a form feed ended it or it holds `most_rows` already.
[[gnu::always_inline]] inline void Listing::start_row(int most_rows) {
  if (page_ended_ || row_count_ >= most_rows) page_break();
  ++row_count_;
}

void Listing::end_row() {
  if (!row_open_) return;
  rows_.append(line_end_text);
  row_open_ = false;
}

// The rows of one line that lie on one page go out as one text.
void Listing::send_rows() {
  if (rows_.empty()) return;
  PRNOUT(session_, rows_);
  rows_.clear();
}

void Listing::page_break() {
  send_rows();
  PRNOUT(session_, form_feed_text);
  row_count_ = 0;
  page_ended_ = false;
  ++page_number_;
  headers_.write(session_, file_name_, page_number_);
}

}  // namespace

void list_file(io::Session& session, std::string_view file_name, Trap& active_trap, NameForm form,
               SourceEncoding encoding) {
  Listing(session, file_name, active_trap, form, encoding).run();
}

}  // namespace listing
