#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The file name a page header shows. A DOS name from a directory listing is shown upper-cased.
// A name the user gave (a path such as "src/main.c", or "(standard input)") is shown as given,
// case and directory kept, in the printer's PC-8 characters, and cut to the header's room.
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

}  // namespace listing
