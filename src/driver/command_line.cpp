/*
 * Turns the program's arguments into a CommandLine and writes the help, version and complaint
 * texts. posix::read_command_options first splits the arguments by the table of spellings;
 * parse_command_line then goes through the options in order, checks their values and settles which
 * destination counts. Rules that involve several options wait until the loop is over, since
 * options may come in any order. A refusal comes back as Action::wrong with its complaint, and
 * nothing is printed while parsing.
 */
#include "driver/command_line.h"

#include <charconv>

#include "platform/terminal/standard_error.h"
#include "platform/terminal/terminal.h"
#include "posix/command_options.h"

namespace driver {
namespace {

// These numbers link the table to the parser: each row carries one, and it comes back as the `id`
// of a given option.
enum Option : int { output, printer, copies, queue_option, quiet, encoding, help, version };

using posix::OptionValue;

// -P and --printer have separate rows because only the long form may lack its value; both share
// one id. '\0' or "" marks a row without a short or long form. The parser dereferences values on
// the strength of `required` here, so loosening a row needs a check there.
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

// Starts from a fresh CommandLine, so the options read before the mistake are dropped.
CommandLine wrong(std::string complaint) {
  CommandLine line;
  line.action = CommandLine::Action::wrong;
  line.complaint = std::move(complaint);
  return line;
}

// Takes the whole text as a decimal number or nothing: "12" gives 12, while "", "+3", "3x", "0"
// and "10000" are refused. A number too large for int is refused through `error`.
std::optional<int> copies_in(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > most_copies)
    return std::nullopt;
  return value;
}

// Unix line ends: these texts are for a shell user's terminal or pager, not the DOS console.
constexpr std::string_view usage_line =
    "Usage: prnbar [-q] [-o TARGET | -P QUEUE [-n N] [-O KEY=VALUE]...] [--encoding=NAME] [--]\n"
    "              [FILESPEC]...\n";

// Continues the "Usage:" line, so it is written straight after usage_line, with its first line
// indented to match. Option names, encodings and limits are repeated here by hand and must follow
// changes in the parser.
constexpr std::string_view help_text =
    "       prnbar --help | -h | --version\n"
    "\n"
    "Prints every file that matches a FILESPEC as a banded PCL listing on the printer port\n"
    "LPT1; without a FILESPEC, asks for one. Several FILESPECs (prnbar *.c, as the shell\n"
    "expands it) print in the order given, in one printer job. - is standard input, printed\n"
    "as (standard input). A FILESPEC without a wildcard that names a host file exactly, in\n"
    "its own case, prints that file under the name as given (src/Main.c); any other name is\n"
    "looked up the DOS way and prints under its DOS name (SRC/MAIN.C). The wildcards * and ?\n"
    "in the last part of a FILESPEC match DOS names as on MS-DOS: *.* every name, * only\n"
    "names without an extension; quoted (prnbar '*.c'), they reach prnbar unexpanded.\n"
    "\n"
    "Options, anywhere among the FILESPECs:\n"
    "  -o, --output=TARGET   where LPT1 goes for this run, over PRNBAR_LPT1: any TARGET below,\n"
    "                        and a path ending in .pdf (any case) is a PDF: -o listing.pdf;\n"
    "                        -o - and -o pdf:- write to standard output\n"
    "  -P QUEUE, --printer=QUEUE\n"
    "                        print on the CUPS queue QUEUE: the job drawn as a PDF and handed\n"
    "                        to lp -d QUEUE; --printer alone: the default queue (PRINTER,\n"
    "                        else lpstat -d)\n"
    "  -n, --copies=N        with a queue: N copies (lp -n N)\n"
    "  -O KEY=VALUE          with a queue: an option for lp -o, e.g. -O number-up=2; repeatable\n"
    "  -q, --quiet           no banner and no Printing lines; failures are still told\n"
    "      --encoding=NAME   how the sources' bytes are read: utf-8, latin1, cp1252 or cp437;\n"
    "                        without it, a well-formed UTF-8 line is UTF-8, any other PC-8\n"
    "  -h, --help            this text\n"
    "      --version         the version\n"
    "  --                    ends the options; a file named like one is also reached as ./-x\n"
    "\n"
    "A failure also writes one line on standard error: prnbar: WHAT: REASON.\n"
    "\n"
    "TARGET, in -o or in the environment variable PRNBAR_LPT1:\n"
    "  unset or empty        the file LPT1 in the current directory\n"
    "  |COMMAND              the standard input of COMMAND, e.g. '|lp -d QUEUE -o raw -s'\n"
    "  socket://HOST[:PORT]  a network printer, port 9100 by default\n"
    "  pdf:PATH              a PDF at PATH, drawn by prnbar-render on the machine's paper\n"
    "  pdf:a4:PATH, pdf:letter:PATH\n"
    "                        the same on A4 or on US Letter\n"
    "  -                     standard output; the console then goes to standard error\n"
    "  pdf:-, pdf:a4:-, pdf:letter:-\n"
    "                        the PDF on standard output\n"
    "  anything else         a printer device, a FIFO or a file; links are followed\n"
    "\n"
    "Exit status:\n"
    "  0      every file printed (through a queue: the spooler took the job), or an empty\n"
    "         FILESPEC\n"
    "  1      a FILESPEC found no file, a file could not be opened or read, or matching\n"
    "         entries past the 256th were left out\n"
    "  2      the printer failed, an unknown option, no default queue, standard input ended\n"
    "         before a FILESPEC was given, or an unexpected error\n"
    "  128+N  ended by signal N (SIGINT, SIGTERM, SIGHUP)\n"
    "  130    Ctrl+C at the prompt\n";

}  // namespace

CommandLine parse_command_line(const std::vector<std::string>& arguments) {
  // The reader's own complaint, if there is one, is looked at only after the loop, so the options
  // it did collect are handled first.
  posix::CommandOptions given = posix::read_command_options(spellings, arguments);
  CommandLine line;
  std::string queue_spelling;  // the first -n or -O, for the complaint when no queue is given
  for (posix::GivenOption& option : given.options) {
    switch (option.id) {
      // Returns at once, so later options are not checked: "--help -n 0" shows the help, but "-n 0
      // --help" is refused.
      case help: line.action = CommandLine::Action::help; return line;
      case version: line.action = CommandLine::Action::version; return line;
      case output:
      case printer:
        // -o and -P both say where the job goes; the later one counts.
        line.output.reset();
        // Both destinations are cleared so that at most one survives: "-o list.pdf -P office"
        // leaves only the queue "office".
        line.queue.reset();
        // Of the spellings that lead here, only --printer can come without a value. A later -o or
        // -P sets this back to false.
        line.default_queue = option.id == printer && !option.value;
        if (!line.default_queue)
          (option.id == output ? line.output : line.queue) = std::move(option.value);
        break;
      case copies:
        // A repeated -n replaces the earlier count, but each one has to be valid.
        if (const std::optional<int> count = copies_in(*option.value)) {
          line.copies = *count;
        } else {
          return wrong("option '" + option.spelling + "' needs a number of copies from 1 to " +
                       std::to_string(most_copies));
        }
        // Keeps the first spelling: in "-n 2 -O sides=one" the complaint names -n.
        if (queue_spelling.empty()) queue_spelling = option.spelling;
        break;
      case queue_option:
        // Only an empty value is refused here; other text goes to the queue's options as typed.
        if (option.value->empty()) return wrong("option '" + option.spelling + "' needs KEY=VALUE");
        line.queue_options.push_back(std::move(*option.value));
        if (queue_spelling.empty()) queue_spelling = option.spelling;
        break;
      case quiet: line.quiet = true; break;
      case encoding:
        // The accepted names are decided by source_encoding_named; the list in the complaint is
        // separate text and has to be kept in step.
        if (const auto named = listing::source_encoding_named(*option.value)) {
          line.encoding = *named;
        } else {
          return wrong("unknown encoding '" + *option.value + "' (utf-8, latin1, cp1252 or cp437)");
        }
        break;
    }
  }
  if (given.complaint) return wrong(std::move(*given.complaint));
  // Checked after the loop because the queue may follow its options: "-n 2 -P office" is accepted.
  // "-P office -n 2 -o list.pdf" is refused, since -o took the queue away.
  if (!queue_spelling.empty() && !line.queue && !line.default_queue)
    return wrong("option '" + queue_spelling +
                 "' is for a print queue: give -P QUEUE or --printer");
  // Operands are moved only on success, so a refused command line carries no files.
  line.files = std::move(given.operands);
  return line;
}

void write_help(platform::Terminal& terminal) {
  terminal.write(usage_line);
  terminal.write(help_text);
}

// PRNBAR_VERSION has to be a string literal, since it is joined to its neighbours at compile time.
void write_version(platform::Terminal& terminal) { terminal.write("prnbar " PRNBAR_VERSION "\n"); }

// Needs no Terminal, and shows just the short usage line, so the complaint is not buried under the
// full help.
void write_complaint(std::string_view complaint) {
  platform::write_standard_error_line("prnbar: " + std::string(complaint));
  platform::write_standard_error(usage_line);
}

}  // namespace driver
