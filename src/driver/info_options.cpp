/*
 * Keeps two fixed texts and writes one of them when the run's single argument asks for it. The
 * arguments come from the platform layer, not from the caller, and the boolean result tells the
 * caller whether the request has been answered.
 */
#include "driver/info_options.h"

#include <string_view>

#include "platform/program_arguments.h"
#include "platform/terminal.h"

namespace driver {
namespace {

// Unix line ends: these texts are for a shell user's terminal or pager, not the DOS console.
constexpr std::string_view usage_text =
    "Usage: prnbar [filespec]\n"
    "       prnbar --help | -h | --version\n"
    "\n"
    "Prints every file that matches filespec as a banded PCL listing on the printer port\n"
    "LPT1; without a filespec, asks for one. The wildcards * and ? in its last part match as\n"
    "on MS-DOS: *.* every name, * only names without an extension. Quote them: prnbar '*.c'.\n"
    "A file named like an option is reached as ./--help.\n"
    "\n"
    "PRNBAR_LPT1 says where LPT1 goes:\n"
    "  unset or empty        the file LPT1 in the current directory\n"
    "  |COMMAND              the standard input of COMMAND, e.g. '|lp -d QUEUE -o raw -s'\n"
    "  socket://HOST[:PORT]  a network printer, port 9100 by default\n"
    "  anything else         a printer device, a FIFO or a file\n"
    "\n"
    "Exit status: 0 every file printed (a print queue took the job), or an empty filespec;\n"
    "1 no file found, or a file could not be opened or read; 2 the printer failed, or an\n"
    "unexpected error; 130 Ctrl+C at the prompt.\n";

// PRNBAR_VERSION has to be a macro that expands to a string literal, because the pieces are joined
// at compile time.
constexpr std::string_view version_text = "prnbar " PRNBAR_VERSION "\n";

}  // namespace

bool answer_info_option() {
  const auto& arguments = platform::program_arguments();
  // This also guards front(), which needs a non-empty list. With a second argument, "--help" is
  // not answered here.
  if (arguments.size() != 1) return false;
  const std::string& option = arguments.front();
  if (option == "--help" || option == "-h") {
    platform::terminal().write(usage_text);
  } else if (option == "--version") {
    platform::terminal().write(version_text);
  } else {
    // The whole argument is compared, so "./--help" ends up here.
    return false;
  }
  return true;
}

}  // namespace driver
