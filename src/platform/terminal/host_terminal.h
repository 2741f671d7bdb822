#pragma once

#include "platform/terminal/terminal.h"

namespace platform {

// The terminal on file descriptors 0 and 1 of this process.
Terminal& host_terminal();

}  // namespace platform
