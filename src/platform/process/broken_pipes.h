#pragma once

namespace platform {

// Makes a write to a pipe or socket whose reader has gone fail with EPIPE instead of ending the
// process with SIGPIPE: a printer or a console that goes away is an error, never a crash.
void ignore_broken_pipes();

}  // namespace platform
