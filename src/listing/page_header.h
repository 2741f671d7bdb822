#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace io {
class Session;
}  // namespace io

// The page headers of a listing, and the file name they show. A DOS name from a directory listing
// is shown upper-cased. A name the user gave (a path such as "src/main.c", or "(standard input)")
// is shown as given, case and directory kept, in the printer's PC-8 characters, and cut to the
// header's room.
namespace listing {

enum class NameForm { dos, as_given };

// The longest name the header shows: the header centres the name over 175 columns, with
// (175 - L) / 2 - 12 blanks between it and "Page: ", so 149 characters keep one blank there.
inline constexpr std::size_t header_name_room = 149;

// `name` as the header shows a name given as it is: a well-formed UTF-8 name in PC-8 characters
// ("?" for one it lacks), any other byte as it stands; a control byte, which the printer would
// act on, as "?". Longer than the room, its left end is cut at a "/" and shown as "...", so that
// its last part stays whole; a last part too long for the room is cut at its left too.
std::string header_name_as_given(std::string_view name);

// The page headers of one listing. Each starts a page on the session's printer channel: the page
// layout, the cursor to the header row, and the header line of date, centred file name and page
// number, followed by two blank rows; the name shows in `form`. All but the page number is made
// again only for another file or another date.
class PageHeaders {
 public:
  explicit PageHeaders(NameForm form = NameForm::dos) : form_(form) {}
  void write(io::Session& session, std::string_view file_name, std::int32_t page_number);

 private:
  void make(std::string_view file_name, const std::string& date);

  NameForm form_;
  std::string file_name_;
  std::string date_;
  std::string fixed_;  // everything before the page number
};

// One page header, as PageHeaders::write.
void PAGEHEADER(io::Session& session, std::string_view file_name, std::int32_t page_number);

}  // namespace listing
