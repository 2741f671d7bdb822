#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The print job: the fixed texts of its stream, the frame sent around the files (the set-up once
// per run before the first file, the end after the last one, on the printer channel of the
// session each is handed), and PRNOUT, the path of every byte of the job to the printer.
namespace io {
class Session;
}  // namespace io

namespace listing {

// The escape character that begins every printer command, the CR LF that ends every printed
// row, and the form feed that ends a page.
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

// Resets the printer, selects landscape and the 16.6-pitch line-printer font, and defines and
// enables macro 1, which draws the eight grey bands on every page: 52 writes, 350 bytes.
void job_setup(io::Session& session);

// Sends the printer reset, then closes the printer channel.
void job_end(io::Session& session);

// Appends `text` unchanged to the block of the session's printer channel, through the reserve
// and commit that the rows written in place use; the block goes to the host when full. An empty
// text adds nothing. A host failure found when a block goes out raises a numbered error.
void PRNOUT(io::Session& session, std::string_view text);

}  // namespace listing
