#pragma once

#include <chrono>

#include "platform/files/open_file.h"
#include "platform/process/clock.h"
#include "platform/terminal/standard_error.h"
#include "platform/terminal/terminal.h"
#include "platform/tree/host_tree.h"
#include "posix/whole_file.h"

// The host's services that a run of the program stands on, not owned: the file tree, the
// operator's terminal and the clock, the rename that puts a job in place, the line that tells
// how far a job is; and how long the host's printer may stall. The real ones talk to the host;
// a test puts its own in.
namespace platform {

struct Host {
  HostTree* tree;      // never null
  Terminal* terminal;  // never null
  Clock* clock;        // never null
  // How long the printer port's target may take no byte before it is not ready.
  std::chrono::milliseconds write_stall_limit = default_write_stall_limit;
  // Puts a job that replaces a file in its place.
  posix::WholeFile::Rename* rename = &posix::WholeFile::host_rename();
  int standard_input = 0;                          // the descriptor that the source "-" reads
  ProgressLine* progress = &host_progress_line();  // how far a long job is, on standard error
};

// The host's own tree, terminal and clock.
inline Host real_host() { return Host{&real_host_tree(), &host_terminal(), &host_clock()}; }

}  // namespace platform
