#include "driver/command_line.h"

#include <charconv>

#include "posix/command_options.h"

namespace driver {
namespace {

enum Option : int { output, printer, copies, queue_option, quiet, encoding, help, version };

using posix::OptionValue;

constexpr posix::OptionSpelling spellings[] = {
    {'o', "output", OptionValue::required, output},
    {'P', "", OptionValue::required, printer},
    {'\0', "printer", OptionValue::optional, printer},
    {'n', "copies", OptionValue::required, copies},
    {'O', "", OptionValue::required, queue_option},
    {'q', "quiet", OptionValue::none, quiet},
    {'\0', "encoding", OptionValue::required, encoding},
    {'h', "help", OptionValue::none, help},
    {'\0', "version", OptionValue::none, version},
};

// The most copies a CUPS scheduler takes by default.
constexpr int most_copies = 9999;

CommandLine wrong(std::string complaint) {
  CommandLine line;
  line.action = CommandLine::Action::wrong;
  line.complaint = std::move(complaint);
  return line;
}

std::optional<int> copies_in(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > most_copies)
    return std::nullopt;
  return value;
}

}  // namespace

CommandLine parse_command_line(const std::vector<std::string>& arguments) {
  posix::CommandOptions given = posix::read_command_options(spellings, arguments);
  CommandLine line;
  std::string queue_spelling;  // the first -n or -O, for the complaint when no queue is given
  for (posix::GivenOption& option : given.options) {
    switch (option.id) {
      case help: line.action = CommandLine::Action::help; return line;
      case version: line.action = CommandLine::Action::version; return line;
      case output:
      case printer:
        // -o and -P both say where the job goes; the later one counts.
        line.output.reset();
        line.queue.reset();
        line.default_queue = option.id == printer && !option.value;
        if (!line.default_queue)
          (option.id == output ? line.output : line.queue) = std::move(option.value);
        break;
      case copies:
        if (const std::optional<int> count = copies_in(*option.value)) {
          line.copies = *count;
        } else {
          return wrong("option '" + option.spelling + "' needs a number of copies from 1 to " +
                       std::to_string(most_copies));
        }
        if (queue_spelling.empty()) queue_spelling = option.spelling;
        break;
      case queue_option:
        if (option.value->empty()) return wrong("option '" + option.spelling + "' needs KEY=VALUE");
        line.queue_options.push_back(std::move(*option.value));
        if (queue_spelling.empty()) queue_spelling = option.spelling;
        break;
      case quiet: line.quiet = true; break;
      case encoding:
        if (const auto named = listing::source_encoding_named(*option.value)) {
          line.encoding = *named;
        } else {
          return wrong("unknown encoding '" + *option.value + "' (utf-8, latin1, cp1252 or cp437)");
        }
        break;
    }
  }
  if (given.complaint) return wrong(std::move(*given.complaint));
  if (!queue_spelling.empty() && !line.queue && !line.default_queue)
    return wrong("option '" + queue_spelling +
                 "' is for a print queue: give -P QUEUE or --printer");
  line.files = std::move(given.operands);
  return line;
}

}  // namespace driver
