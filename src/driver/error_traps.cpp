/*
 * Answers a numbered error according to the trap in force. An open or read error prints a message
 * and tells the caller where to resume; the other cases close the channels and end the run by
 * throwing io::EndOfRun. handler_running_ marks a handler at work, so that an error during it
 * leads to the failure report and not to the handler again.
 */
#include "driver/error_traps.h"

#include <array>

#include "io/channels.h"
#include "io/console.h"
#include "io/error_messages.h"
#include "io/line_input.h"

namespace driver {
namespace {

std::string hex4(std::uint16_t value) {
  constexpr char digits[] = "0123456789ABCDEF";
  std::string text(4, '0');
  // Fills from the right, one hex digit for each four bits, so small values keep leading zeros:
  // 1Fh gives "001F".
  for (int i = 3; i >= 0; --i, value >>= 4) text[i] = digits[value & 0xF];
  return text;
}

// Closes every channel; a channel that fails to close is closed all the same, and nothing more
// can be reported once the run is ending.
void close_all_quietly() {
  try {
    io::close_all_channels();
  } catch (const io::NumberedError&) {
  }
}

}  // namespace

std::string failure_report_line(int number, std::uint16_t segment, std::uint16_t offset) {
  std::string line(io::error_message(number));
  line += " in line 0 of module PRNBAR   at address ";
  line += hex4(segment) + ":" + hex4(offset);
  return line;
}

Resume ErrorTraps::handle(const io::NumberedError& error, std::string_view file_name) {
  // failure_report leaves by throwing, so nothing below runs in this case.
  if (handler_running_ || active == listing::Trap::none) failure_report(error.number());
  handler_running_ = true;
  try {
    switch (active) {
      case listing::Trap::open_error:
        io::console_write("  ** ERROR:  Cannot open file->");
        io::console_write_line(file_name);
        // Cleared just before returning, so that the next file's error is handled by its trap
        // again.
        handler_running_ = false;
        return Resume::next_file;
      case listing::Trap::read_error:
        io::console_write("  ** ERROR:  Error reading file->");
        io::console_write_line(file_name);
        handler_running_ = false;
        return Resume::end_of_file_steps;
      case listing::Trap::printer_error:
      case listing::Trap::none:
        break;
    }
    printer_error_handler();
  } catch (const io::NumberedError& inner) {
    // The handler's own output or closing failed; this second error is the one reported.
    failure_report(inner.number());
  }
}

void ErrorTraps::printer_error_handler() {
  io::console_write_line();
  io::console_write_line("ERROR:  Printer not responding.");
  io::console_write_line();
  // A channel that fails to close raises an error here, which handle turns into a failure report.
  io::close_all_channels();
  throw io::EndOfRun{status_failed};
}

void ErrorTraps::failure_report(int number) {
  handler_running_ = true;
  try {
    io::console_write_line();
    // The step and file index stand in the places of segment and offset: step 12 with file index 3
    // prints "000C:0003".
    io::console_write_line(failure_report_line(number, step_, file_index_));
  } catch (const io::NumberedError&) {
    // The console itself failed; the run ends all the same.
  }
  close_all_quietly();
  // A failed key wait is ignored, so the run still ends with status_failed.
  try {
    io::key_wait();
  } catch (const io::NumberedError&) {
  }
  throw io::EndOfRun{status_failed};
}

}  // namespace driver
