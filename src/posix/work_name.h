#pragma once

// The hidden names under which a file is written beside the file it is to replace, shared by
// prnbar's printer port and prnbar-render, so that one rule tells every such file: directory
// scans pass over them, and a run removes those that a process which is gone left behind (one
// killed before it could clean up).
//
// A work name is ".NAME.prnbar~PID.CLOCK.ATTEMPT.HOST": as much of the target's NAME as fits,
// the process id, a clock reading in hex, the attempt, and a tag of the host's name in hex, so
// that a process id is only ever judged on the host that gave it.
#include <string>
#include <string_view>

namespace posix {

// The path of this process's work file beside `target` for the try `attempt` (0, 1, ...):
// unique per process, clock reading and attempt, and no longer than the directory's longest name.
std::string work_path(const std::string& target, unsigned attempt);

// Whether `host_name` (a name without directory) is a work name of some run, this program's or
// an earlier version's, whichever of the two programs made it.
bool is_work_name(std::string_view host_name);

// Removes from `directory` the work files of runs on this host whose process no longer exists.
// Nothing else is touched; what cannot be removed (another user's, in a sticky directory) stays.
void remove_work_files_of_gone_runs(const std::string& directory);

}  // namespace posix
