#include "listing/print_job.h"

#include <string>
#include <string_view>

#include "io/channels/channels.h"

namespace listing {
namespace {

// Band macro figures, in PCL units of 1/300 inch.
constexpr int first_band = 150;
constexpr int band_step = 300;
constexpr int last_band = 2250;

void command(io::Session& session, std::string_view literal) {
  PRNOUT(session, printer_command(literal));
}

}  // namespace

std::string printer_command(std::string_view literal) {
  std::string command;
  command.reserve(escape_text.size() + literal.size());
  return command.append(escape_text).append(literal);
}

void append_decimal(std::string& out, std::uint64_t n) {
  char digits[20];  // the most that a 64-bit number has
  char* first = digits + sizeof digits;
  do {
    *--first = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  out.append(first, digits + sizeof digits);
}

void job_setup(io::Session& session) {
  command(session, "E");                    // printer reset
  command(session, "&l1O");                 // landscape
  command(session, "(10U");                 // symbol set PC-8
  command(session, "(s0p16.6h8.5v0s0b0T");  // fixed pitch 16.6, 8.5 point, line-printer typeface
  command(session, "&f1Y");                 // macro 1
  command(session, "&f0X");                 // start of the macro definition
  for (const std::string_view layout : page_layout_commands) command(session, layout);
  for (int y = first_band; y <= last_band; y += band_step) {
    std::string position = "*p0x";  // the cursor to the band's top left corner
    append_decimal(position, static_cast<std::uint64_t>(y));
    command(session, position.append("Y"));
    command(session, "*c3150A");  // band width
    command(session, "*c150B");   // band height
    command(session, "*c5G");     // 5 percent grey
    command(session, "*c2P");     // shaded fill
  }
  command(session, "&f1X");  // end of the macro definition
  command(session, "&f4X");  // macro 1 as automatic overlay
}

void job_end(io::Session& session) {
  command(session, "E");
  io::close_channel(session, io::printer_channel);
}

void PRNOUT(io::Session& session, std::string_view text) {
  io::binary_write(io::binary_channel(session, io::printer_channel), text);
}

}  // namespace listing
