#pragma once

// The command line as GNU programs read it: options anywhere among the operands, short ones
// grouped ("-qo X", "-oX"), long ones with "=VALUE" or the next word, cut short to a beginning
// that only one of them has; "--" ends the options, and "-" alone is an operand.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace posix {

// Whether an option takes a value. An optional value comes only as "--name=VALUE", or attached
// as "-xVALUE"; the next word is never taken for it.
enum class OptionValue { none, required, optional };

// One spelling of an option: its letter ('\0' for none) and its long name (empty for none).
// Several spellings may share an `id`, so that "-P" and "--printer" can take their values
// differently and still be one option to the program.
struct OptionSpelling {
  char letter;
  std::string_view name;
  OptionValue value;
  int id;
};

struct GivenOption {
  int id;
  std::string spelling;  // as it is named in a complaint: "-o" or "--output"
  std::optional<std::string>
      value;  // absent only for an option without one, or an optional one left out
};

struct CommandOptions {
  std::vector<GivenOption> options;   // in the order given
  std::vector<std::string> operands;  // in the order given
  // The first word that could not be read, as a complaint without the program's name
  // ("unknown option '-x'"); the options before it are in `options`, nothing after it is read.
  std::optional<std::string> complaint;
};

// Reads `arguments` (the words after the program's name) against `spellings`.
CommandOptions read_command_options(std::span<const OptionSpelling> spellings,
                                    const std::vector<std::string>& arguments);

}  // namespace posix
