#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "listing/text/source_encoding.h"

namespace platform {
class Terminal;
}  // namespace platform

// The command line a Unix user types: options and file arguments, in any order; and what the
// program says about it on the user's terminal: the usage text of --help, the version, and the
// complaint about a command line it does not take.
namespace driver {

struct CommandLine {
  enum class Action {
    print,    // list the files (or ask for a filespec when there are none)
    help,     // --help or -h: the usage text
    version,  // --version
    wrong,    // an unknown option, or one that lacks its argument: `complaint` says which
  };
  Action action = Action::print;
  std::string complaint;                   // Action::wrong: the message, without "prnbar: "
  std::optional<std::string> output;       // -o TARGET: where LPT1 goes for this run
  std::optional<std::string> queue;        // -P QUEUE: the print queue that gets the job
  bool default_queue = false;              // --printer without a QUEUE: the default queue gets it
  int copies = 1;                          // -n N: copies the queue prints
  std::vector<std::string> queue_options;  // -O KEY=VALUE, in order: options for the queue
  bool quiet = false;                      // -q: no banner and no "Printing" lines
  listing::SourceEncoding encoding = listing::SourceEncoding::detect;  // --encoding=NAME
  std::vector<std::string> files;  // the file arguments, as the shell passed them
};

// Reads the arguments after the program's name, GNU style: options may stand before, between
// and after the file arguments; "-o X", "-oX", "--output=X" and "--output X" (likewise -P,
// -n, -O), a long name also cut short to a beginning that only it has ("--out"); "--" ends
// the options, and "-" alone is a file argument. "--printer=QUEUE" names a queue, "--printer"
// alone the default one; -P always takes its QUEUE. Options are taken in order, and the first
// --help, -h or --version (or the first wrong option) answers at once. Of -o and -P, the last
// one given counts; -n and -O need a queue.
CommandLine parse_command_line(const std::vector<std::string>& arguments);

// The usage text on standard output, through `terminal`.
void write_help(platform::Terminal& terminal);
// "prnbar VERSION" on standard output, through `terminal`.
void write_version(platform::Terminal& terminal);
// "prnbar: COMPLAINT" and the usage line on standard error; control bytes of COMPLAINT (an
// option as typed) are shown as '?'.
void write_complaint(std::string_view complaint);

}  // namespace driver
