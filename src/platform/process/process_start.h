#pragma once

namespace platform {

// Readies the process before anything else runs: descriptors 0 to 2 that are closed are opened
// on /dev/null (so no file the program opens later takes the place of the console), SIGPIPE is
// ignored, and terminating signals end an open printer job as failed.
void prepare_process();

}  // namespace platform
