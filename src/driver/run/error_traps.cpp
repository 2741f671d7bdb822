/*
 * Turns a numbered error into either a place to go on from or the end of the run.
 * ErrorTraps::handle chooses by the active trap: open and read errors write their messages and
 * return a Resume, while a printer error, a missing trap or an error inside a handler ends in a
 * thrown io::EndOfRun. The failure lines draw on one host reason kept by the platform layer, which
 * is used up by the first line that takes it.
 */
#include "driver/run/error_traps.h"

#include "io/channels/channels.h"
#include "io/console/console.h"
#include "io/console/line_input.h"
#include "io/numbered_error.h"
#include "platform/errors/file_failure.h"
#include "platform/terminal/standard_error.h"

namespace driver {
namespace {

std::string hex4(std::uint16_t value) {
  constexpr char digits[] = "0123456789ABCDEF";
  std::string text(4, '0');
  // Fills from the right, one digit a pass, so leading zeros stay: for 26 the first pass writes A,
  // the second 1, and the result is "001A".
  for (int i = 3; i >= 0; --i, value >>= 4) text[i] = digits[value & 0xF];
  return text;
}

}  // namespace

void close_all_channels_quietly(io::Session& session) {
  try {
    io::close_all_channels(session);
  } catch (const io::NumberedError&) {
  }
}

Resume ErrorTraps::handle(const io::NumberedError& error, std::string_view file_name) {
  // failure_report does not return, so past this line a trap is active and no other handler is
  // running.
  if (handler_running_ || active == listing::Trap::none) failure_report(error.number());
  handler_running_ = true;
  try {
    switch (active) {
      case listing::Trap::open_error:
        write_failure_line(file_name, io::error_message(error.number()));
        io::console_write(session_, "  ** ERROR:  Cannot open file->");
        io::console_write_line(session_, file_name);
        // Cleared before going on; left set, the next file's error would end the run instead of
        // being trapped.
        handler_running_ = false;
        return Resume::next_file;
      case listing::Trap::read_error:
        write_failure_line(file_name, io::error_message(error.number()));
        io::console_write(session_, "  ** ERROR:  Error reading file->");
        io::console_write_line(session_, file_name);
        handler_running_ = false;
        return Resume::end_of_file_steps;
      case listing::Trap::printer_error:
        write_failure_line(printer_name, io::error_message(error.number()));
        // Does not return, so control never falls into the case below.
        printer_error_handler();
      case listing::Trap::none:  // taken by the failure report above
        break;
    }
    failure_report(error.number());
  } catch (const io::NumberedError& inner) {
    // A console or channel error inside a handler lands here, and its own number is reported, not
    // that of the error being handled.
    failure_report(inner.number());
  }
}

void ErrorTraps::printer_error_handler() {
  io::console_write_line(session_);
  io::console_write_line(session_, "ERROR:  Printer not responding.");
  io::console_write_line(session_);
  // This form lets a failed close throw; handle catches that and gives the failure report. Either
  // way the run ends with status_failed.
  io::close_all_channels(session_);
  throw io::EndOfRun{status_failed};
}

void ErrorTraps::failure_report(int number) {
  handler_running_ = true;
  write_failure_line({}, io::error_message(number));
  try {
    // Written piece by piece, so that on a narrow screen each piece that does not fit on the
    // rest of the line starts a new one.
    io::console_write_line(session_);
    io::console_write(session_, io::error_message(number));
    io::console_write(session_, " in ");
    io::console_write(session_, "line ");
    io::console_write(session_, "0");
    io::console_write(session_, " of ");
    io::console_write(session_, "module ");
    io::console_write(session_, "PRNBAR  ");
    io::console_write(session_, " at address ");
    // The location is the step and the file index: printing the third file of a filespec shows
    // 0009:0003.
    io::console_write_line(session_, hex4(step_) + ":" + hex4(file_index_));
  } catch (const io::NumberedError&) {
    // The console itself failed; the run ends all the same.
  }
  // Channels close before the key wait, so none stays open while the run waits for a key.
  close_all_channels_quietly(session_);
  try {
    io::key_wait(session_);
  } catch (const io::NumberedError&) {
  }
  // Numbered errors from the console, the closing and the key wait are swallowed above so that
  // this throw is reached.
  throw io::EndOfRun{status_failed};
}

void write_failure_line(std::string_view what, std::string_view fallback) {
  const std::optional<platform::HostReason> host = platform::take_host_reason();
  std::string line = "prnbar: ";
  // The view may point into host, which must therefore outlive the building of the line.
  const std::string_view subject =
      host && !host->what.empty() ? std::string_view(host->what) : what;
  if (!subject.empty()) line.append(subject).append(": ");
  line.append(host ? std::string_view(host->reason) : fallback);
  platform::write_standard_error_line(line);
}

void forget_failure_reason() { platform::take_host_reason(); }

std::string printer_shown(const platform::PrinterTarget& target) {
  using Kind = platform::PrinterTarget::Kind;
  // Tested before the kind, so a target with this flag is not shown by its path.
  if (target.standard_output) return "standard output";
  switch (target.kind) {
    case Kind::file:
      // The default LPT1 is a bare name in the current directory; it is shown as a path.
      return target.path.find('/') == std::string::npos && !target.follow_links ? "./" + target.path
                                                                                : target.path;
    case Kind::command: return target.command;
    case Kind::socket: return "socket://" + target.host + ":" + std::to_string(target.port);
    case Kind::pdf: return target.path;
    case Kind::queue: return "lp -d " + target.queue;
  }
  return target.path;
}

}  // namespace driver
