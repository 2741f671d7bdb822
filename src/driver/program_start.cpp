/*
 * Acts on the parsed command line: a complaint, help or version is answered at once, while a print
 * request fills the run context, settles the printer port and hands over to run_program. The
 * port's target must be final before the standard output check, and that check must come before
 * run_program writes to the console.
 */
#include "driver/program_start.h"

#include "driver/command_line.h"
#include "driver/run/error_traps.h"
#include "driver/run/program_driver.h"
#include "driver/run_context.h"
#include "platform/port/named_target.h"
#include "platform/port/printer_target.h"
#include "platform/port/targets/queue_target.h"
#include "platform/terminal/standard_error.h"

namespace driver {
namespace {

// A printer stream on standard output leaves the console standard error, so that the two never
// mix; a terminal there takes no such stream. False when the run must end.
bool console_beside_the_stream(RunContext& run) {
  const platform::PrinterTarget port =
      platform::placed_in(run.machine.port.target(), run.machine.drive.current_host_directory());
  if (!platform::goes_to_standard_output(port)) return true;
  platform::Terminal& terminal = run.io.terminal();
  if (terminal.output_is_terminal()) {
    platform::write_standard_error_line(
        "prnbar: standard output: a terminal takes no printer stream; redirect it to a file or a "
        "pipe");
    return false;
  }
  terminal.move_to_standard_error();
  return true;
}

}  // namespace

int start_program(RunContext& run, const std::vector<std::string>& arguments) {
  const CommandLine line = parse_command_line(arguments);
  switch (line.action) {
    case CommandLine::Action::wrong: write_complaint(line.complaint); return status_failed;
    case CommandLine::Action::help: write_help(run.io.terminal()); return status_done;
    case CommandLine::Action::version: write_version(run.io.terminal()); return status_done;
    case CommandLine::Action::print: break;
  }
  run.quiet = line.quiet;
  run.encoding = line.encoding;
  // Without an output option or a queue neither set_target call runs, and the port keeps the
  // target the machine was built with.
  if (line.output) run.machine.port.set_target(platform::parse_output_target(*line.output));
  std::optional<std::string> queue = line.queue;
  if (line.default_queue) {
    queue = platform::default_queue();
    // No default queue ends the run here, before the driver starts and before any job is opened.
    if (!queue) {
      platform::write_standard_error_line(
          "prnbar: no default print queue: set PRINTER, or name one with -P QUEUE");
      return status_failed;
    }
  }
  // This comes after the output option, so a queue would replace a target set from it.
  if (queue)
    run.machine.port.set_target(platform::queue_target(*queue, line.copies, line.queue_options));
  // Must follow both set_target calls, since it judges the port as the run will use it.
  if (!console_beside_the_stream(run)) return status_failed;
  return run_program(run, line.files);
}

}  // namespace driver
