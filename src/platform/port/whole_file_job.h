#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/errors/file_failure.h"
#include "platform/files/open_file.h"
#include "posix/whole_file.h"

namespace platform {

// A job written as a posix::WholeFile beside the ordinary file it replaces: delivering the job
// renames the new file over the target, so the target always holds one whole job (the last one
// delivered); abandoning it, or a terminating signal, removes the new file and leaves the old
// content. The new file has no name until the delivery where the file system allows; elsewhere it
// has a work name from the start, which directory scans pass over.
struct WholeFileJob {
  int fd = -1;                         // the new file, open for writing
  std::unique_ptr<PortEnding> ending;  // renames or removes it
  FileFailure failure = FileFailure::none;
};

// Creates the new file in the directory of `target`, with the permission bits `mode` (those of
// the file it replaces), or the usual ones for a new file when none; `rename` puts it in place.
// The work files that runs now gone left in that directory are removed first (see WholeFile).
WholeFileJob open_whole_file_job(const std::string& target, std::optional<mode_t> mode,
                                 posix::WholeFile::Rename& rename);

// The permission bits that the new file takes over from the ordinary file `replaced`: its own
// when this process's user owns it; none (a new file's, 0666 less the umask) when another user
// does, who must not decide who reads this user's job.
std::optional<mode_t> kept_permissions(const struct stat& replaced);

// The failure of a host error while creating a file: ENOENT means that a directory on the way
// does not exist, ENOSPC and EDQUOT that the directory cannot take another entry.
FileFailure failure_of_create(int host_error);

}  // namespace platform
