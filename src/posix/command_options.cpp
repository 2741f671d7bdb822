/*
 * Sorts the words of a command line into options and operands in one pass. A loop takes a word at
 * a time and, by its first characters, treats it as an operand, a long option or a group of
 * letters. The option readers advance the same cursor when they take the next word as a value, so
 * the loop does not meet that word again. The first complaint stops the pass, and what was
 * gathered before it is still returned.
 */
#include "posix/command_options.h"

namespace posix {
namespace {

struct Reader {
  std::span<const OptionSpelling> spellings;
  const std::vector<std::string>& arguments;
  std::size_t next = 0;
  CommandOptions result;

  bool fail(std::string complaint) {
    result.complaint = std::move(complaint);
    return false;
  }

  // The spelling of that long name, or the only one that begins with it.
  const OptionSpelling* find_long(std::string_view name, bool& ambiguous) const {
    const OptionSpelling* found = nullptr;
    ambiguous = false;
    for (const OptionSpelling& spelling : spellings) {
      // A letter-only spelling has an empty name, which would otherwise equal the empty name in
      // "--=x".
      if (spelling.name.empty()) continue;
      if (spelling.name == name) return &spelling;
      // Every name begins with the empty string, so an empty one is kept from matching them all.
      if (!name.empty() && spelling.name.starts_with(name)) {
        // Two spellings of one option that begin alike are one choice, not two.
        if (found && found->id != spelling.id) ambiguous = true;
        found = &spelling;
      }
    }
    return ambiguous ? nullptr : found;
  }

  const OptionSpelling* find_letter(char letter) const {
    for (const OptionSpelling& spelling : spellings)
      if (spelling.letter != '\0' && spelling.letter == letter) return &spelling;
    return nullptr;
  }

  bool read_long(std::string_view text) {
    const std::size_t equals = text.find('=');
    // Only the first '=' splits: "--output=a=b" gives the value "a=b". Without one, npos makes the
    // whole text the name.
    const std::string_view name = text.substr(0, equals);
    bool ambiguous = false;
    const OptionSpelling* spelling = find_long(name, ambiguous);
    const std::string shown = "'--" + std::string(name) + "'";
    if (ambiguous) return fail("option " + shown + " is ambiguous");
    if (!spelling) return fail("unknown option " + shown);
    GivenOption given{spelling->id, "--" + std::string(spelling->name), std::nullopt};
    if (equals != std::string_view::npos) {
      if (spelling->value == OptionValue::none)
        return fail("option '" + given.spelling + "' takes no argument");
      given.value = std::string(text.substr(equals + 1));
    } else if (spelling->value == OptionValue::required) {
      if (next == arguments.size())
        return fail("option '" + given.spelling + "' needs an argument");
      // The next word is taken as it stands, even when it begins with '-'.
      given.value = arguments[next++];
    }
    result.options.push_back(std::move(given));
    return true;
  }

  bool read_letters(std::string_view letters) {
    for (std::size_t at = 0; at < letters.size(); ++at) {
      const OptionSpelling* spelling = find_letter(letters[at]);
      const std::string shown = "-" + std::string(1, letters[at]);
      if (!spelling) return fail("unknown option '" + shown + "'");
      GivenOption given{spelling->id, shown, std::nullopt};
      // If q takes no value and o requires one, "-qo X" stores q, then o ends the word and takes
      // "X"; in "-oq" the value of o is "q".
      if (spelling->value != OptionValue::none) {
        // The rest of the word is the value; a required one may be the next word instead.
        if (at + 1 < letters.size()) {
          given.value = std::string(letters.substr(at + 1));
        } else if (spelling->value == OptionValue::required) {
          if (next == arguments.size()) return fail("option '" + shown + "' needs an argument");
          given.value = arguments[next++];
        }
        result.options.push_back(std::move(given));
        return true;
      }
      result.options.push_back(std::move(given));
    }
    return true;
  }

  void read() {
    bool options_ended = false;
    while (next < arguments.size()) {
      const std::string& argument = arguments[next++];
      // A size below 2 covers both an empty word and "-", and lets the tests below read
      // argument[1].
      if (options_ended || argument.size() < 2 || argument[0] != '-') {
        result.operands.push_back(argument);
      } else if (argument == "--") {
        options_ended = true;
      } else if (argument[1] == '-') {
        if (!read_long(std::string_view(argument).substr(2))) return;
      } else {
        if (!read_letters(std::string_view(argument).substr(1))) return;
      }
    }
  }
};

}  // namespace

CommandOptions read_command_options(std::span<const OptionSpelling> spellings,
                                    const std::vector<std::string>& arguments) {
  Reader reader{spellings, arguments, 0, {}};
  reader.read();
  // A member of a local is not moved implicitly on return, so the explicit move spares a copy.
  return std::move(reader.result);
}

}  // namespace posix
