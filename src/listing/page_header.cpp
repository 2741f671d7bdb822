/*
 * Writes the header that starts each page of a listing. The part before the page number is built
 * once and kept with the name and date it was made for; a write rebuilds it only when either
 * differs. The kept part, the page number and the closing line ends are then copied straight into
 * space reserved in the printer channel.
 */
#include "listing/page_header.h"

#include <cstring>
#include <string>

#include "codepage/cp437.h"
#include "io/channels/channels.h"
#include "io/session.h"
#include "io/texts/date_text.h"
#include "io/texts/text_operations.h"
#include "listing/print_job.h"
#include "listing/text/pc8.h"
#include "listing/text/utf8.h"

namespace listing {
namespace {

constexpr int centring_width = 175;  // columns over which the name is centred
constexpr std::string_view after_page_number = "\r\n\r\n\r\n";  // the line end, two blank rows

constexpr std::string_view cut_mark = "...";

// Decodes the whole name as a trial, so that one malformed sequence makes in_pc8 take every byte
// as it stands rather than mix two readings.
bool is_well_formed_utf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    if (decode_character(text, at) == not_utf8) return false;
  }
  return true;
}

// The name in PC-8 characters, each control byte as "?".
std::string in_pc8(std::string_view name) {
  std::string shown;
  shown.reserve(name.size());
  if (!is_well_formed_utf8(name)) {
    for (const char c : name)
      shown += codepage::is_control_byte(static_cast<unsigned char>(c)) ? '?' : c;
    return shown;
  }
  for (std::size_t at = 0; at < name.size();) {
    const char32_t c = decode_character(name, at);
    // Tested before the table lookup because it becomes three characters, so the length that
    // counts against the room is that of the result.
    if (c == horizontal_ellipsis) {
      shown += cut_mark;
      continue;
    }
    // 0 stands for a character without a PC-8 byte and ends up as "?" below.
    const unsigned char byte = c < 0x80             ? static_cast<unsigned char>(c)
                               : c < pc8_table_size ? pc8_bytes[c]
                                                    : 0;
    shown += byte == 0 || codepage::is_control_byte(byte) ? '?' : static_cast<char>(byte);
  }
  return shown;
}

}  // namespace

std::string header_name_as_given(std::string_view name) {
  std::string shown = in_pc8(name);
  if (shown.size() <= header_name_room) return shown;
  // With 160 characters, keep is 146 and the search for "/" starts at 14. Without one from there
  // on, the last part itself is cut at 14, giving exactly 149 with the mark.
  const std::size_t keep = header_name_room - cut_mark.size();
  std::size_t from = shown.size() - keep;
  // The cut goes to the next "/" that still leaves the last part whole.
  const std::size_t last_part = shown.rfind('/');
  const std::size_t separator = shown.find('/', from);
  if (last_part != std::string::npos && separator != std::string::npos && separator <= last_part)
    from = separator;
  return std::string(cut_mark) + shown.substr(from);
}

void PageHeaders::make(std::string_view file_name, const std::string& date) {
  file_name_ = file_name;
  date_ = date;
  fixed_.clear();
  for (const std::string_view command : page_layout_commands)
    fixed_.append(printer_command(command));
  fixed_.append(printer_command("*p0x185Y"));  // the header row
  const std::string shown =
      form_ == NameForm::dos ? io::upper_case(file_name) : header_name_as_given(file_name);
  // Names of up to header_name_room characters keep both gaps positive.
  const int x = (centring_width - static_cast<int>(shown.size())) / 2;
  fixed_.append(date);
  // A name of 11 characters gives x = 82, so 72 blanks before it and 70 after; one of 149 gives x
  // = 13, so 3 and 1.
  fixed_.append(static_cast<std::size_t>(x - 10), ' ');
  fixed_.append(shown);
  fixed_.append(static_cast<std::size_t>(x - 12), ' ');
  fixed_.append("Page: ");
}

void PageHeaders::write(io::Session& session, std::string_view file_name,
                        std::int32_t page_number) {
  const std::string& date = io::date_text(session);
  // The empty test covers the first page, when an empty name and date would match the initial
  // members.
  if (fixed_.empty() || file_name != file_name_ || date != date_) make(file_name, date);
  const std::string& fixed = fixed_;
  std::string number;
  append_decimal(number, static_cast<std::uint64_t>(page_number));
  // One text, built where it goes out.
  io::Channel& printer = io::binary_channel(session, io::printer_channel);
  // Reserve and commit take this same size, so the three copies below must fill it exactly.
  const std::size_t size = fixed.size() + number.size() + after_page_number.size();
  char* at = io::reserve(printer, size);
  std::memcpy(at, fixed.data(), fixed.size());
  std::memcpy(at + fixed.size(), number.data(), number.size());
  std::memcpy(at + fixed.size() + number.size(), after_page_number.data(),
              after_page_number.size());
  io::commit(printer, size);
  session.progress.page_made();
}

void PAGEHEADER(io::Session& session, std::string_view file_name, std::int32_t page_number) {
  // The temporary keeps nothing between calls, so every call builds the whole header, with the
  // name upper-cased by the default form.
  PageHeaders().write(session, file_name, page_number);
}

}  // namespace listing
