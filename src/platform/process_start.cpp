/*
 * Delegates the signal setup at start-up to two calls, made in turn.
 */
#include "platform/process_start.h"

#include "platform/broken_pipes.h"
#include "platform/ending_signals.h"

namespace platform {

void prepare_process() {
  ignore_broken_pipes();
  end_jobs_on_signals();
}

}  // namespace platform
