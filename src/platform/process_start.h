#pragma once

namespace platform {

// Readies the process before anything else runs: SIGPIPE is ignored, and terminating signals
// end an open printer job as failed.
void prepare_process();

}  // namespace platform
