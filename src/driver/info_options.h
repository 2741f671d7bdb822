#pragma once

#include <string_view>

namespace platform {
class Terminal;
}  // namespace platform

// What the program says about itself on a Unix user's terminal: the usage text of --help, the
// version, and the complaint about a command line it does not take.
namespace driver {

// The usage text on standard output, through `terminal`.
void write_help(platform::Terminal& terminal);
// "prnbar VERSION" on standard output, through `terminal`.
void write_version(platform::Terminal& terminal);
// "prnbar: COMPLAINT" and the usage line on standard error; control bytes of COMPLAINT (an
// option as typed) are shown as '?'.
void write_complaint(std::string_view complaint);

}  // namespace driver
