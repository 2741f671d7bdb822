/*
 * Turns the argument list into one CommandLine value, without output or other side effects. One
 * index walks the arguments: long options are looked up in a table, short ones in a switch, and
 * both store their values through the same helper. A complaint, a help request or a version
 * request returns at once; otherwise whatever the index has not passed becomes the file list.
 */
#include "driver/options/command_line.h"

#include <string_view>

namespace driver {
namespace {

// Starts from a fresh CommandLine, so values taken from earlier options are dropped along with the
// rest.
CommandLine wrong(std::string complaint) {
  CommandLine line;
  line.action = CommandLine::Action::wrong;
  line.complaint = std::move(complaint);
  return line;
}

// Says whether an option needs a value and which field of CommandLine receives it.
enum class Takes { nothing, output, queue };

struct LongOption {
  std::string_view name;
  Takes takes;
  CommandLine::Action action;
};

constexpr LongOption long_options[] = {
    {"output", Takes::output, CommandLine::Action::print},
    {"printer", Takes::queue, CommandLine::Action::print},
    {"help", Takes::nothing, CommandLine::Action::help},
    {"version", Takes::nothing, CommandLine::Action::version},
};

// The option of that name, or the only one that begins with it ("--vers"); null when none or
// several do.
const LongOption* find_long_option(std::string_view name) {
  const LongOption* found = nullptr;
  int beginning = 0;
  for (const LongOption& option : long_options) {
    if (option.name == name) return &option;
    // An empty name comes from an argument such as "--=x"; without this test it would count as a
    // beginning of every entry.
    if (!name.empty() && option.name.starts_with(name)) {
      found = &option;
      ++beginning;
    }
  }
  // "--o" finds only "output" and is accepted. A beginning shared by two entries would leave the
  // count at 2 and give null.
  return beginning == 1 ? found : nullptr;
}

// Sets `action` only for letters that take no value; for -o and -P the caller's preset stays as it
// was.
Takes short_option_takes(char letter, CommandLine::Action& action) {
  switch (letter) {
    case 'o': return Takes::output;
    case 'P': return Takes::queue;
    case 'h': action = CommandLine::Action::help; return Takes::nothing;
    default: action = CommandLine::Action::wrong; return Takes::nothing;
  }
}

// Both fields are cleared before one is set, so at most one ever holds a value: "-o a -P b" leaves
// only the queue.
void take_value(CommandLine& line, Takes takes, std::string value) {
  // -o and -P both say where the job goes; the later one counts.
  line.output.reset();
  line.queue.reset();
  (takes == Takes::output ? line.output : line.queue) = std::move(value);
}

}  // namespace

CommandLine parse_command_line(const std::vector<std::string>& arguments) {
  CommandLine line;
  std::size_t next = 0;
  while (next < arguments.size()) {
    const std::string& argument = arguments[next];
    if (argument == "--") {
      ++next;
      break;
    }
    // Stops before the index moves, so this argument stays in the file list, whereas "--" above is
    // stepped over first.
    if (argument.size() < 2 || argument[0] != '-') break;
    ++next;
    if (argument[1] == '-') {
      const std::string_view text = std::string_view(argument).substr(2);
      const std::size_t equals = text.find('=');
      // Without "=", the position is npos and the name is the whole text. Only the first "="
      // splits: "output=a=b" has the value "a=b".
      const std::string_view name = text.substr(0, equals);
      const LongOption* option = find_long_option(name);
      if (!option) return wrong("unknown option '--" + std::string(name) + "'");
      if (option->takes == Takes::nothing) {
        if (equals != std::string_view::npos)
          return wrong("option '--" + std::string(name) + "' takes no argument");
        // Later arguments are not looked at: "--help --bogus" gives the help, "--bogus --help" a
        // complaint.
        line.action = option->action;
        return line;
      }
      if (equals != std::string_view::npos) {
        take_value(line, option->takes, std::string(text.substr(equals + 1)));
      } else if (next < arguments.size()) {
        // The next argument is the value whatever it looks like, even "--" or "-h".
        take_value(line, option->takes, arguments[next++]);
      } else {
        return wrong("option '--" + std::string(name) + "' needs an argument");
      }
      continue;
    }
    // A group of short options: "-h", "-oX", "-o X".
    for (std::size_t at = 1; at < argument.size(); ++at) {
      const char letter = argument[at];
      CommandLine::Action action = CommandLine::Action::print;
      const Takes takes = short_option_takes(letter, action);
      if (action == CommandLine::Action::wrong) return wrong("unknown option '-" + std::string(1, letter) + "'");
      if (takes == Takes::nothing) {
        line.action = action;
        return line;
      }
      if (at + 1 < argument.size()) {
        // The rest of the group is the value, so "-oh" means the output "h", not a request for
        // help.
        take_value(line, takes, argument.substr(at + 1));
      } else if (next < arguments.size()) {
        take_value(line, takes, arguments[next++]);
      } else {
        return wrong("option '-" + std::string(1, letter) + "' needs an argument");
      }
      break;
    }
  }
  line.files.assign(arguments.begin() + static_cast<std::ptrdiff_t>(next), arguments.end());
  return line;
}

}  // namespace driver
