#pragma once

#include "platform/files/file_failure.h"

// Small steps on host descriptors that the host file and the printer ports share.
namespace platform {

// Makes requests on `fd` wait (true) or return at once when the host cannot take them (false);
// returns 0 or the host error.
int set_blocking(int fd, bool blocking);

// Closes `fd`; the failure the host reports for the last bytes, if any. An interrupted close has
// closed the descriptor all the same.
FileFailure close_descriptor(int fd);

}  // namespace platform
