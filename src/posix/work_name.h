#pragma once

// The hidden names under which a file is written beside the file it is to replace, shared by
// prnbar's printer port and prnbar-render, so that one rule tells every such file: directory
// scans pass over them, and a run removes those that a process which is gone left behind (one
// killed before it could clean up).
//
// A work name is ".NAME.prnbar~PID.CLOCK.ATTEMPT.HOST": as much of the target's NAME as fits,
// the process id, a clock reading in hex, the attempt, and a tag of the host's name in hex, so
// that a process id is only ever judged on the host that gave it.
#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace posix {

// The path of this process's work file beside `target` for the try `attempt` (0, 1, ...):
// unique per process, clock reading and attempt, and no longer than the directory's longest name.
std::string work_path(const std::string& target, unsigned attempt);

// Whether `host_name` (a name without directory) is a work name of some run, this program's or
// an earlier version's, whichever of the two programs made it.
bool is_work_name(std::string_view host_name);

// Removes from `directory` the work files of runs on this host whose process no longer exists.
// Nothing else is touched; what cannot be removed (another user's, in a sticky directory) stays.
// A directory that this process has listed and that has not changed since is not listed again:
// the work names that listing noted stand for it.
void remove_work_files_of_gone_runs(const std::string& directory);

// Notes what a listing of a directory found for the sweep above: `before` is the directory's
// status taken just before the listing began, `work_names` every work name among its entries.
// Listing a directory of 10,000 entries costs milliseconds in the kernel, so a run that has just
// read the directory of its job's target does not read it a second time for the sweep.
void note_listed_work_names(const struct stat& before, std::vector<std::string> work_names);

// The work names noted for the directory whose status is `now`, when a listing of it was noted
// while it had the same identity and the same modification and change times; nothing otherwise.
std::optional<std::vector<std::string>> listed_work_names(const struct stat& now);

}  // namespace posix
