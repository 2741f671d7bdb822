#pragma once

#include <string>
#include <vector>

namespace platform {

// Runs `program` for a printer job and waits for it: `arguments` are its argv (its own name
// first), `stdin_fd` its standard input and, unless -1, `stdout_fd` its standard output. It runs
// in a process group of its own, which a terminating signal meanwhile stops. `program` is a path,
// or with `search_path` a name looked up in PATH. True when it exited with status 0; false also
// when it read none of its input and wrote none of its output for the write stall limit (a
// printer that does not respond), which stops it.
bool run_job_child(const std::string& program, const std::vector<std::string>& arguments, int stdin_fd,
                   int stdout_fd, bool search_path = false);

}  // namespace platform
