#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace listing {

// One source line as its rows show it: PC-8 bytes, a UTF-8 line converted character by character,
// tabs expanded to blanks, form feeds taken out and kept as the places where they cut the line.
// Its buffers are kept from line to line, so a listing does not allocate for every line.
class LineText {
 public:
  // Takes `line`, which must outlive the use of text(). `starts_file`: the line is the first of its
  // file, where a byte order mark is dropped.
  void take(std::string_view line, bool starts_file);

  std::string_view text() const { return text_; }
  // Where the form feeds stood: positions in text(), in order; equal ones for adjacent form feeds.
  const std::vector<std::size_t>& cuts() const { return cuts_; }
  // True when text() is all printable ASCII: its rows need no control byte sent as data.
  bool printable() const { return printable_; }

 private:
  void convert(std::string_view line);
  // Converts `line` taken as UTF-8 or as PC-8 bytes; false when it is not well-formed UTF-8.
  bool convert_characters(std::string_view line, bool utf8);

  std::string_view text_;  // the line itself when nothing in it changes, else converted_
  std::string converted_;
  std::vector<std::size_t> cuts_;
  bool printable_ = false;
};

}  // namespace listing
