#pragma once

#include <string>
#include <vector>

// The start of the process: readied before anything else runs, and the arguments it was started
// with, as main() was handed them.
namespace platform {

// Readies the process before anything else runs: descriptors 0 to 2 that are closed are opened
// on /dev/null (so no file the program opens later takes the place of the console), SIGPIPE is
// ignored, and terminating signals end an open printer job as failed.
void prepare_process();

// argv[1] to argv[argc - 1]; argv[0], the program's own name, is left out.
std::vector<std::string> program_arguments(int argc, const char* const* argv);

}  // namespace platform
