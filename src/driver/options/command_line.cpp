/*
 * Turns the argument list into a CommandLine. The spelling table drives read_command_options, and
 * parse_command_line then walks the options found, in order, before it moves either the complaint
 * or the operands into the result.
 */
#include "driver/options/command_line.h"

#include "posix/command_options.h"

namespace driver {
namespace {

enum Option : int { output, printer, quiet, help, version };

using posix::OptionValue;

constexpr posix::OptionSpelling spellings[] = {
    {'o', "output", OptionValue::required, output},
    {'P', "printer", OptionValue::required, printer},
    {'q', "quiet", OptionValue::none, quiet},
    {'h', "help", OptionValue::none, help},
    {'\0', "version", OptionValue::none, version},
};

}  // namespace

CommandLine parse_command_line(const std::vector<std::string>& arguments) {
  posix::CommandOptions given = posix::read_command_options(spellings, arguments);
  CommandLine line;
  for (posix::GivenOption& option : given.options) {
    switch (option.id) {
      // Help and version return before the complaint is looked at, so either one among the options
      // found wins over a complaint about the same command line.
      case help: line.action = CommandLine::Action::help; return line;
      case version: line.action = CommandLine::Action::version; return line;
      case quiet: line.quiet = true; break;
      // Both fields are cleared before one is set, so at most one holds a value: "-o a -P b" ends
      // with queue b and no output.
      case output:
      case printer:
        // -o and -P both say where the job goes; the later one counts.
        line.output.reset();
        line.queue.reset();
        (option.id == output ? line.output : line.queue) = std::move(option.value);
        break;
    }
  }
  if (given.complaint) {
    line.action = CommandLine::Action::wrong;
    line.complaint = std::move(*given.complaint);
    return line;
  }
  line.files = std::move(given.operands);
  return line;
}

}  // namespace driver
