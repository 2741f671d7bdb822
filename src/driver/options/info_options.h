#pragma once

#include <string_view>

// What the program says about itself on a Unix user's terminal: the usage text of --help, the
// version, and the complaint about a command line it does not take.
namespace driver {

// The usage text on standard output.
void write_help();
// "prnbar VERSION" on standard output.
void write_version();
// "prnbar: COMPLAINT" and the usage line on standard error.
void write_complaint(std::string_view complaint);

}  // namespace driver
