#include "driver/program_driver.h"

#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "dosservices/dirlist.h"
#include "dosservices/dirscan.h"
#include "driver/error_traps.h"
#include "driver/filespec_split.h"
#include "driver/print_list.h"
#include "io/channels.h"
#include "io/command_tail.h"
#include "io/console.h"
#include "io/error_messages.h"
#include "io/line_input.h"
#include "io/text_ops.h"
#include "listing/file_listing.h"
#include "listing/print_job.h"
#include "listing/printer_texts.h"
#include "listing/prnout.h"

namespace driver {
namespace {

using listing::Trap;

// Runs `work`; returns the numbered error that ended it, if any. Memory that runs out is error
// 14, as it is for the texts.
template <typename Work>
std::optional<io::NumberedError> attempt(Work&& work) {
  try {
    work();
    return std::nullopt;
  } catch (const io::NumberedError& error) {
    return error;
  } catch (const std::bad_alloc&) {
    return io::NumberedError(io::err::out_of_string_space);
  }
}

// The driver's state for one run.
struct Run {
  std::string FILESPEC;
  std::string PATHPREFIX;
  DirectoryArrays entries;
  std::int16_t entry_count = 0;
  std::int32_t entries_left_out = 0;  // matches the listing had no row for
  PrintList print_list;
  ErrorTraps traps;
  bool some_file_failed = false;

  int go();
  int end_of_run(int status) const;
  void print_file(std::int16_t k);
  void end_of_file_steps();
};

void write_banner() {
  io::console_write_line();
  io::console_write_line("PRNBAR");
  io::console_write_line("Laser Printer Program Listing Utility");
  io::console_write_line();
}

int Run::go() {
  traps.at(1);
  write_banner();

  traps.at(2);
  FILESPEC = io::command_tail();
  if (FILESPEC.empty()) FILESPEC = io::prompted_line_input("Enter filename: ");
  if (FILESPEC.empty()) return status_done;

  traps.at(4);
  PATHPREFIX = split_filespec(FILESPEC).PATHPREFIX();

  traps.at(5);
  entry_count = 0;
  dosservices::DIRLIST(FILESPEC, entries.names, entries.extensions, entries.attributes,
                       entries.sizes, entries.dates, entries.times, entry_count, entries_left_out);

  traps.at(6);
  build_print_list(entries, entry_count, print_list);

  if (print_list.FILECOUNT == 0) {
    traps.at(7);
    io::console_write_line();
    io::console_write_line("No file(s) found.");
    io::beep();
    io::console_write_line();
    io::console_write_line();
    return end_of_run(status_incomplete);
  }

  traps.at(8);
  traps.active = Trap::printer_error;
  io::open_printer(io::printer_channel, "LPT1", FILESPEC);  // the job's title: as typed
  listing::job_setup();

  for (std::int16_t k = 1; k <= print_list.FILECOUNT; ++k) print_file(k);

  traps.at(10);
  traps.active = Trap::printer_error;
  listing::job_end();
  return end_of_run(some_file_failed ? status_incomplete : status_done);
}

// A listing that had no room for every match says how many it left out, on a line of its own
// after the last file; the run then did not do all that was asked.
int Run::end_of_run(int status) const {
  if (entries_left_out == 0) return status;
  const bool one = entries_left_out == 1;
  io::console_write_line(std::to_string(entries_left_out) +
                         (one ? " matching entry was" : " matching entries were") + " left out (at most " +
                         std::to_string(dosservices::entry_list_slots - 1) + " are listed).");
  return status_incomplete;
}

void Run::print_file(std::int16_t k) {
  const std::string& name = print_list.PRINTLIST[k];
  std::string shown_name;
  std::optional<io::NumberedError> error = attempt([&] {
    traps.at(9, static_cast<std::uint16_t>(k));
    const std::string path = io::join(PATHPREFIX, name);
    shown_name = io::upper_case(path);
    io::console_write("Printing.....");
    io::console_write_line(shown_name);
    traps.active = Trap::open_error;
    io::open_source_file(io::source_channel, path);
    traps.active = Trap::printer_error;
    listing::list_file(name, traps.active);
    end_of_file_steps();
  });
  if (!error) return;
  some_file_failed = true;
  // After a read error the end-of-file steps follow; an error there is trapped again. The
  // source channel is free after a failed close, so the steps cannot fail there twice.
  Resume resume = traps.handle(*error, shown_name);
  while (resume == Resume::end_of_file_steps) {
    error = attempt([&] { end_of_file_steps(); });
    if (!error) return;
    resume = traps.handle(*error, shown_name);
  }
}

void Run::end_of_file_steps() {
  io::close_channel(io::source_channel);
  traps.active = Trap::printer_error;
  listing::PRNOUT(listing::form_feed_text);
}

}  // namespace

int run_program() {
  auto run = std::make_unique<Run>();
  int status = status_failed;
  try {
    if (const auto error = attempt([&] { status = run->go(); })) {
      // Outside the work on one file only the printer-error trap or none is active; both end
      // the run.
      if (run->traps.active != Trap::printer_error) run->traps.failure_report(error->number());
      run->traps.handle(*error, "");
    }
  } catch (const io::EndOfRun& end) {
    status = end.status;
  }
  close_all_channels_quietly();
  return status;
}

}  // namespace driver
