#pragma once

#include <string>
#include <vector>

namespace driver {

struct RunContext;

// One run of the program, from the banner to the end: takes a filespec from each of
// the file arguments, or from the prompt when there are none, lists the matching files and
// prints each of them, all in one printer job. Returns the exit status, also when the run ends
// early (a handler or Ctrl+C at the prompt); every channel is closed on the way out.
int run_program(RunContext& context, const std::vector<std::string>& file_arguments);

}  // namespace driver
