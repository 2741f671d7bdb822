#include "driver/run/program_driver.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "dosservices/dirlist.h"
#include "dosservices/dirscan.h"
#include "driver/run/error_traps.h"
#include "driver/run/print_list.h"
#include "driver/run/shown_names.h"
#include "driver/run_context.h"
#include "io/channels/channels.h"
#include "io/console/console.h"
#include "io/console/line_input.h"
#include "io/numbered_error.h"
#include "io/texts/text_operations.h"
#include "listing/file_listing.h"
#include "listing/print_job.h"

namespace driver {
namespace {

using listing::Trap;

// Runs `work`; returns the numbered error that ended it, if any. Memory that runs out is error
// 14, as it is for the texts.
template <typename Work>
std::optional<io::NumberedError> numbered_error_of(Work&& work) {
  try {
    work();
    return std::nullopt;
  } catch (const io::NumberedError& error) {
    return error;
  } catch (const std::bad_alloc&) {
    return io::NumberedError(io::err::out_of_string_space);
  }
}

// One filespec and what its scan found. A filespec without wildcards that names a host file
// exactly is that file, shown as given; "-" is standard input; any other lists the DOS names of
// its matches.
struct Filespec {
  enum class Kind { dos, as_given, standard_input };
  Filespec(std::string FILESPEC, std::string given, Kind kind = Kind::dos)
      : FILESPEC(std::move(FILESPEC)), given(std::move(given)), kind(kind) {}

  std::string FILESPEC;
  std::string given;  // the file argument or the typed line, as it came
  Kind kind;
  std::string PATHPREFIX;
  std::vector<std::string> names;     // its print list, in order
  std::int32_t entries_left_out = 0;  // matches the listing had no row for
};

bool has_wildcards(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos;
}

// The driver's state for one run.
struct Run {
  Run(RunContext& context, const std::vector<std::string>& file_arguments)
      : context(context), file_arguments(file_arguments) {
    traps.printer_name = printer_shown(context.machine.port.target());
  }

  RunContext& context;
  const std::vector<std::string>& file_arguments;
  std::vector<Filespec> filespecs;
  DirectoryArrays entries;
  std::int16_t entry_count = 0;
  PrintList print_list;
  ErrorTraps traps{context.io};
  bool job_open = false;
  bool some_file_failed = false;

  // The run's steps from the banner to the job end; returns the run's exit status.
  int run_steps();
  void take_filespecs();
  void scan(Filespec& filespec);
  void report_nothing_found(const Filespec& filespec);
  int end_of_run(int status) const;
  void print_file(const Filespec& filespec, std::size_t k);
  void end_of_file_steps();
  bool several() const { return filespecs.size() > 1; }
  std::string job_title() const;
  std::string job_place() const;
};

void write_banner(io::Session& session) {
  io::console_write_line(session);
  io::console_write_line(session, "PRNBAR");
  io::console_write_line(session, "Laser Printer Program Listing Utility");
  io::console_write_line(session);
}

int Run::run_steps() {
  if (context.quiet) context.io.progress.keep_quiet();
  traps.at(RunStep::banner);
  if (!context.quiet) write_banner(context.io);

  traps.at(RunStep::taking_filespecs);
  take_filespecs();
  if (filespecs.empty()) return status_done;

  // Every filespec is scanned before the printer opens: a scan never sees the job's own
  // output, and a run that finds nothing sends nothing to the printer.
  for (Filespec& filespec : filespecs) scan(filespec);

  bool nothing_found = false;
  for (const Filespec& filespec : filespecs) {
    if (filespec.names.empty()) {
      report_nothing_found(filespec);
      nothing_found = true;
      continue;
    }
    if (!job_open) {
      traps.at(RunStep::starting_job);
      traps.active = Trap::printer_error;
      forget_failure_reason();
      io::open_printer(context.io, io::printer_channel, "LPT1", job_title());
      job_open = true;
      listing::job_setup(context.io);
    }
    for (std::size_t k = 1; k <= filespec.names.size(); ++k) print_file(filespec, k);
  }

  if (job_open) {
    traps.at(RunStep::ending_job);
    traps.active = Trap::printer_error;
    listing::job_end(context.io);
  }
  const int status =
      end_of_run(nothing_found || some_file_failed ? status_incomplete : status_done);
  if (job_open && !context.quiet) context.io.progress.summary(job_place());
  return status;
}

// Where the job went, for its summary: a PDF's path; nothing for the other targets, nor for a
// PDF on standard output.
std::string Run::job_place() const {
  const platform::PrinterTarget& port = context.machine.port.target();
  return port.kind == platform::PrinterTarget::Kind::pdf && port.path != "-" ? port.path
                                                                             : std::string();
}

// The job's title: its filespecs as the user gave them (standard input by its shown name), as
// driver::job_title bounds them.
std::string Run::job_title() const {
  std::vector<std::string> given;
  given.reserve(filespecs.size());
  for (const Filespec& filespec : filespecs) {
    given.push_back(filespec.kind == Filespec::Kind::standard_input
                        ? std::string(standard_input_name)
                        : filespec.given);
  }
  return driver::job_title(given);
}

// Each file argument is a filespec of its own, taken as a command tail; one that
// comes out empty asks for nothing. Without any, the operator is asked for one; an input that is
// not a terminal and ends first ends the run with status 2.
void Run::take_filespecs() {
  for (const std::string& argument : file_arguments) {
    if (argument == "-") {
      filespecs.emplace_back(argument, argument, Filespec::Kind::standard_input);
      continue;
    }
    std::string tail = io::command_tail(argument);
    if (!tail.empty()) filespecs.emplace_back(std::move(tail), argument);
  }
  if (!filespecs.empty()) return;
  std::string typed;
  try {
    typed = io::prompted_line_input(context.io, "Enter filename: ");
  } catch (const io::NumberedError& error) {
    // A script's input (cron, </dev/null) that ends before it gave a FILESPEC is a command line
    // that lacks one, not a failure of the program.
    if (error.number() != io::err::input_past_end || context.io.terminal().input_is_terminal())
      throw;
    io::console_write_line(context.io);
    forget_failure_reason();
    write_failure_line({}, "no FILESPEC given");
    throw io::EndOfRun{status_failed};
  }
  if (!typed.empty()) filespecs.emplace_back(typed, typed);
}

void Run::scan(Filespec& filespec) {
  if (filespec.kind == Filespec::Kind::standard_input) {
    filespec.names = {std::string(standard_input_name)};
    return;
  }
  // A name that is a host file spelled exactly so is searched for by the DOS path that reaches
  // that file, so that the scan lists it under its own DOS name, case twins apart.
  std::string search = filespec.FILESPEC;
  if (!has_wildcards(filespec.given)) {
    if (std::optional<std::string> exact = context.machine.drive.exact_dos_path(filespec.given)) {
      search = std::move(*exact);
      filespec.kind = Filespec::Kind::as_given;
    }
  }
  traps.at(RunStep::splitting_filespec);
  filespec.PATHPREFIX = split_filespec(search).PATHPREFIX();

  traps.at(RunStep::listing_directory);
  entry_count = 0;
  dosservices::DIRLIST(context.doscalls, search, entries.names, entries.extensions,
                       entries.attributes, entries.sizes, entries.dates, entries.times, entry_count,
                       filespec.entries_left_out);

  traps.at(RunStep::building_print_list);
  build_print_list(entries, entry_count, print_list);
  filespec.names.assign(print_list.PRINTLIST.begin() + 1,
                        print_list.PRINTLIST.begin() + 1 + print_list.FILECOUNT);
}

// With several filespecs, the one that found nothing is named.
void Run::report_nothing_found(const Filespec& filespec) {
  traps.at(RunStep::reporting_nothing_found);
  io::console_write_line(context.io);
  forget_failure_reason();  // a scan's host failures are no reason of this filespec's
  write_failure_line(filespec.FILESPEC, "no file found");
  io::console_write_line(
      context.io, several() ? "No file(s) found: " + filespec.FILESPEC : "No file(s) found.");
  io::beep(context.io);
  io::console_write_line(context.io);
  io::console_write_line(context.io);
}

// A listing that had no room for every match says how many it left out, on a line of its own
// after the last file; the run then did not do all that was asked. With several
// filespecs, each such line names its own.
int Run::end_of_run(int status) const {
  for (const Filespec& filespec : filespecs) {
    const std::int32_t left_out = filespec.entries_left_out;
    if (left_out == 0) continue;
    const bool one = left_out == 1;
    io::console_write_line(
        context.io, std::to_string(left_out) + (one ? " matching entry" : " matching entries") +
                        (several() ? " of " + filespec.FILESPEC : std::string()) +
                        (one ? " was" : " were") + " left out (at most " +
                        std::to_string(dosservices::entry_list_slots - 1) + " are listed).");
    status = status_incomplete;
  }
  return status;
}

// A file of the DOS view shows its path upper-cased on the console and its DOS name in the
// headers; a file named exactly, and standard input, show their names as given in both.
void Run::print_file(const Filespec& filespec, std::size_t k) {
  const std::string& name = filespec.names[k - 1];
  std::string shown_name;
  std::optional<io::NumberedError> error = numbered_error_of([&] {
    traps.at(RunStep::printing_file, static_cast<std::uint16_t>(k));
    const std::string path = io::join(filespec.PATHPREFIX, name);
    const bool dos = filespec.kind == Filespec::Kind::dos;
    const bool standard_input = filespec.kind == Filespec::Kind::standard_input;
    const std::string_view header_name = dos              ? std::string_view(name)
                                         : standard_input ? standard_input_name
                                                          : filespec.given;
    shown_name = dos ? io::upper_case(path) : console_name(header_name);
    if (!context.quiet) {
      io::console_write(context.io, "Printing.....");
      io::console_write_line(context.io, shown_name);
    }
    traps.active = Trap::open_error;
    forget_failure_reason();
    if (standard_input) {
      io::open_standard_input(context.io, io::source_channel);
    } else {
      io::open_source_file(context.io, io::source_channel, path);
    }
    context.io.progress.file_started(shown_name);
    traps.active = Trap::printer_error;
    listing::list_file(context.io, header_name, traps.active,
                       dos ? listing::NameForm::dos : listing::NameForm::as_given,
                       context.encoding);
    end_of_file_steps();
  });
  if (!error) return;
  some_file_failed = true;
  // After a read error the end-of-file steps follow; an error there is trapped again. The
  // source channel is free after a failed close, so the steps cannot fail there twice.
  Resume resume = traps.handle(*error, shown_name);
  while (resume == Resume::end_of_file_steps) {
    error = numbered_error_of([&] { end_of_file_steps(); });
    if (!error) return;
    resume = traps.handle(*error, shown_name);
  }
}

void Run::end_of_file_steps() {
  io::close_channel(context.io, io::source_channel);
  traps.active = Trap::printer_error;
  listing::PRNOUT(context.io, listing::form_feed_text);
}

}  // namespace

int run_program(RunContext& context, const std::vector<std::string>& file_arguments) {
  // Standard input can be read once: named twice, the run would print it once and an empty
  // file after it. Refused before the banner, as a command line that cannot be done.
  if (std::count(file_arguments.begin(), file_arguments.end(), "-") > 1) {
    forget_failure_reason();
    write_failure_line("-", "standard input is named more than once");
    return status_failed;
  }
  auto run = std::make_unique<Run>(context, file_arguments);
  int status = status_failed;
  try {
    if (const auto error = numbered_error_of([&] { status = run->run_steps(); })) {
      // Outside the work on one file only the printer-error trap or none is active; both end
      // the run.
      if (run->traps.active != Trap::printer_error) run->traps.failure_report(error->number());
      run->traps.handle(*error, "");
    }
  } catch (const io::EndOfRun& end) {
    status = end.status;
  }
  close_all_channels_quietly(context.io);
  context.io.progress.hide();
  return status;
}

}  // namespace driver
