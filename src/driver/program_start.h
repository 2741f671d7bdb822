#pragma once

#include <string>
#include <vector>

namespace driver {

struct RunContext;

// Starts the program in `run` on the arguments after its name: answers --help and --version,
// refuses a command line it does not take (standard error, exit status 2, nothing opened),
// points the printer port where -o or -P says (--printer alone: the default queue, and none is
// an error of status 2), and runs the driver on the file arguments.
// Returns the exit status.
int start_program(RunContext& run, const std::vector<std::string>& arguments);

}  // namespace driver
