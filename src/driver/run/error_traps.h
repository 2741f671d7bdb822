#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "io/console/line_input.h"
#include "io/numbered_error.h"
#include "io/session.h"
#include "listing/file_listing.h"
#include "platform/port/printer_target.h"

namespace driver {

// Exit statuses of a run.
inline constexpr int status_done = 0;        // every listed file printed, or nothing asked
inline constexpr int status_incomplete = 1;  // no file found, or a file not opened or read
inline constexpr int status_failed = 2;      // the printer failed, or the failure report
inline constexpr int status_interrupted = io::break_status;  // Ctrl+C at the prompt

// The steps of a run, by the numbers the failure report shows as the first group of its location.
// (The check for an empty filespec, between taking and scanning them, has no location of its own.)
enum class RunStep : std::uint16_t {
  banner = 1,
  taking_filespecs = 2,
  splitting_filespec = 4,
  listing_directory = 5,
  building_print_list = 6,
  reporting_nothing_found = 7,
  starting_job = 8,
  printing_file = 9,
  ending_job = 10,
};

// Where the driver goes on after a handler that hands control back.
enum class Resume { next_file, end_of_file_steps };

// The driver's error traps: the active trap, the handler-running flag and the three handlers.
// An error that meets no trap, or that happens while a handler runs, gives the failure report.
// Handlers that end the run throw io::EndOfRun with the run's exit status.
class ErrorTraps {
 public:
  // Traps the errors of a run whose channels are those of `session`.
  explicit ErrorTraps(io::Session& session) : session_(session) {}

  listing::Trap active = listing::Trap::none;
  // The printer port as the failure line on standard error names it.
  std::string printer_name;

  // Where the run is, for the failure report's location: the driver's step and file index.
  void at(RunStep step, std::uint16_t file_index = 0) {
    step_ = static_cast<std::uint16_t>(step);
    file_index_ = file_index;
  }

  // Runs the handler of the active trap for `error`. `file_name` is the name of the file being
  // worked on, as its console line shows it. Every handler also tells the failure on standard
  // error (see write_failure_line). Returns where the driver goes on, or throws io::EndOfRun.
  Resume handle(const io::NumberedError& error, std::string_view file_name);

  // Writes the failure report for error `number` (its message text, " in line 0 of module
  // PRNBAR   at address " and the step and file index as two groups of four hexadecimal
  // digits), closes all channels, does the key wait and ends the run.
  [[noreturn]] void failure_report(int number);

 private:
  [[noreturn]] void printer_error_handler();

  io::Session& session_;
  bool handler_running_ = false;
  std::uint16_t step_ = 0;
  std::uint16_t file_index_ = 0;
};

// Closes every channel at the end of a run; a channel that fails to close is closed all the
// same, and nothing more can be reported then.
void close_all_channels_quietly(io::Session& session);

// The line on standard error that tells a script why a run ended or a file was skipped, beside
// the console's message: "prnbar: WHAT: REASON".

// Writes "prnbar: WHAT: REASON" for a failure about `what`. REASON is the host's own reason for
// the failure it mapped last, and the path or command the host named wins over `what`; without
// a host reason, `fallback`. Control bytes are shown as '?'.
void write_failure_line(std::string_view what, std::string_view fallback);

// Forgets a host reason kept since, so that a failure without one of its own is never told
// another's: called before each request whose failure is to be told.
void forget_failure_reason();

// The printer port as a failure line names it: "./LPT1" for the default file, the path of a file
// or a PDF, the command, the network printer, "lp -d QUEUE".
std::string printer_shown(const platform::PrinterTarget& target);

}  // namespace driver
