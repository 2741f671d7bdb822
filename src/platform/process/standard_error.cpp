/*
 * Loops over unbuffered writes until all bytes are out or one fails.
 */
#include "platform/process/standard_error.h"

#include <unistd.h>

#include "posix/retry.h"

namespace platform {

void write_standard_error(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = posix::retry_after_signal(-1, ::write, STDERR_FILENO, bytes.data(), bytes.size());
    // A count of zero also stops, or the loop could spin forever.
    if (count <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
}

}  // namespace platform
