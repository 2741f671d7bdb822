#pragma once

#include <cstdint>

#include "platform/files/file_failure.h"

namespace platform {

// How a printer job ends on its kind of target, once the host file has handed over the bytes it
// held. Each kind of port gives its own: a file is renamed into place, a command is waited for,
// a network printer is waited for until it closes the connection.
class PortEnding {
 public:
  virtual ~PortEnding() = default;

  // The host has taken `size` bytes of the job so far. An ending that writes its file out to
  // the disk at the delivery may start on what is written meanwhile; the others have nothing to
  // do.
  virtual void written(std::uint64_t size) { static_cast<void>(size); }
  // Delivers a job whose every byte the host took, and closes `fd`; the failure found then.
  virtual FileFailure deliver(int fd) = 0;
  // Ends a job that failed with `why`, or was never closed (`why` other), so that no part of it
  // passes for a whole job, and closes `fd`; a failure that the target reports besides.
  virtual FileFailure abandon(int fd, FileFailure why) = 0;
};

}  // namespace platform
