#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The fixed texts of the printer stream: the escape character that begins every printer command,
// the CR LF that ends every printed row, the form feed that ends a page, and the commands that
// more than one place sends.
namespace listing {

inline constexpr char escape = '\x1b';
inline constexpr std::string_view escape_text{&escape, 1};
inline constexpr std::string_view line_end_text = "\r\n";
inline constexpr char form_feed = '\x0c';
inline constexpr std::string_view form_feed_text{&form_feed, 1};

// The page layout, sent in this order by the band macro and at the top of every page: 6 lines per
// inch, left margin 0, top margin 0, text length 51 lines.
inline constexpr std::array<std::string_view, 4> page_layout_commands = {"&l6D", "&a0L", "&l0E",
                                                                         "&l51F"};

// Makes the one byte after it print as its glyph instead of acting as a control byte.
inline constexpr std::string_view transparent_byte_command = "&p1X";

// A printer command: the escape character followed by `literal`.
std::string printer_command(std::string_view literal);

// Appends `n` as plain decimal digits: no sign, no blank, no leading zero ("0" for 0). The
// printer texts are built with it instead of a formatting call.
void append_decimal(std::string& out, std::uint64_t n);

}  // namespace listing
