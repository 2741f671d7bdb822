#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "io/channels/source_reader.h"
#include "listing/text/source_encoding.h"
#include "listing/text/utf8_windows.h"

namespace listing {

// Tab stops every 8 columns, counted from a line's own first character: the printer's own stops
// count from the left margin, seven columns before the text.
inline constexpr std::size_t tab_width = 8;

// The blanks that take a tab at `column` (0 for the line's first character) to the next stop.
constexpr std::size_t blanks_to_tab_stop(std::size_t column) {
  return tab_width - column % tab_width;
}

// One source line as its rows show it: PC-8 bytes, a UTF-8 line converted character by character,
// tabs expanded to blanks, form feeds taken out and kept as the places where they cut the line.
// A line longer than one read comes in pieces, each taken on its own: tabs go on counting from
// the line's first character, a character cut at the end of a piece waits for the rest of it, and
// whether a piece is UTF-8 is judged piece by piece. The buffers are kept from line to line, so a
// listing does not allocate for every line.
class LineText {
 public:
  LineText() : windows_(fastest_utf8_windows()) {}
  // Converts UTF-8 through `windows` in place of the fastest this processor runs.
  explicit LineText(Utf8Windows windows) : windows_(windows) {}

  // How the lines' bytes are read from the next take on; a byte order mark is dropped only where
  // they may be UTF-8 (detect, utf8).
  void read_as(SourceEncoding encoding) { encoding_ = encoding; }
  // Takes the first piece of a line, whose text must outlive the use of text(). `starts_file`: the
  // line is the first of its file, where a byte order mark is dropped.
  void take(const io::LinePiece& piece, bool starts_file);
  // Takes the next piece of the line that the last take began.
  void take_next(const io::LinePiece& piece);
  // Takes a whole line as take() does, but converts it straight into `row`, which has room for
  // room_in_row(piece.text.size()) bytes, where the windows take all of it and it comes to at
  // most `most` bytes: true then, and text() is at `row`, with no form feed and no control byte.
  // False for any other line, which is then where take() puts it; `row` holds anything.
  bool take_into_row(const io::LinePiece& piece, bool starts_file, char* row, std::size_t most);
  // The room take_into_row() may write for a line of `size` bytes.
  static constexpr std::size_t room_in_row(std::size_t size) { return size * tab_width; }

  std::string_view text() const { return text_; }
  // Where the form feeds stood: positions in text(), in order; equal ones for adjacent form feeds.
  const std::vector<std::size_t>& cuts() const { return cuts_; }
  // True when text() is all printable ASCII: its rows need no control byte sent as data.
  bool printable() const { return printable_; }
  // False when text() surely holds no control byte (00h-1Fh, 7Fh), which its rows would send as
  // transparent data: a printable line, or one whose conversion made none.
  bool may_hold_control_bytes() const { return controls_; }

 private:
  // `printable_prefix`: how many bytes at the start of `piece` are known to be printable ASCII.
  void take_piece(std::string_view piece, std::size_t printable_prefix, bool line_goes_on);
  // The text of a piece that take() gives, less a byte order mark that starts a file.
  std::string_view without_mark(const io::LinePiece& piece, bool starts_file) const;
  // True when `line`, whole, goes to the windows at once: a source read as found, a printable
  // start that ends at a byte from 80h with at least a window's reach of bytes left, and the room
  // that the windows' line needs.
  bool for_windows(std::string_view line, std::size_t printable_prefix) const;
  // Converts such a line by windows into `room`, which has room_in_row() bytes: true when they
  // took all of it, which comes to at most `most` bytes, and text() is at `room`. Otherwise the
  // line goes on, or starts again, in converted_: false.
  bool take_by_windows(std::string_view line, std::size_t printable_prefix, char* room,
                       std::size_t most);
  // Converts `line`, whose first `printable_prefix` bytes are printable ASCII.
  void convert(std::string_view line, std::size_t printable_prefix);
  // Converts `line` from its byte `from` on, taken as UTF-8 or as PC-8 bytes, after the `written`
  // bytes of the room that hold what comes before it: no form feed and no control byte. False
  // when it is not well-formed UTF-8. The room must hold 8 bytes for each byte of the line.
  template <bool utf8>
  bool convert_characters(std::string_view line, std::size_t from, std::size_t written);

  std::string_view text_;  // the piece itself when it is printable, else converted_
  std::string converted_;  // its first converted_size_ bytes; the rest is room
  std::size_t converted_size_ = 0;
  std::vector<std::size_t> cuts_;
  bool printable_ = false;
  bool controls_ = true;
  std::size_t column_ = 0;  // characters of the line before this piece, form feeds counted
  std::string held_;        // the start of a character cut at the end of the last piece
  std::string joined_;      // held_ and the piece after it
  SourceEncoding encoding_ = SourceEncoding::detect;
  std::string recoded_;  // a piece of a Latin-1, CP1252 or UTF-8 source as well-formed UTF-8
  Utf8Windows windows_;
};

// Appends the text of a row so that every byte of it prints: each control byte (00h-1Fh, 7Fh) goes
// as transparent print data, the command for one byte followed by the byte, so that the printer
// shows its glyph and never acts on it. A listed file can thus never send the printer a command.
void append_row_text(std::string& out, std::string_view text);

}  // namespace listing
