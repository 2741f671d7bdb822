/*
 * Sets SIGPIPE to ignored for the whole process, which exec preserves unless reset.
 */
#include "platform/process/broken_pipes.h"

#include <csignal>

namespace platform {

void ignore_broken_pipes() {
  struct sigaction action {};
  action.sa_handler = SIG_IGN;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGPIPE, &action, nullptr);
}

}  // namespace platform
