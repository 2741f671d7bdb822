#include "platform/terminal/standard_error.h"

#include <unistd.h>

#include <algorithm>
#include <string>

#include "codepage/ascii.h"
#include "platform/terminal/progress_line.h"
#include "posix/retry.h"

namespace platform {

void write_standard_error(std::string_view bytes) {
  host_progress_line().hide();  // a message gets a row of its own, never the end of the line
  while (!bytes.empty()) {
    const ssize_t count =
        posix::retry_after_signal(-1, ::write, STDERR_FILENO, bytes.data(), bytes.size());
    if (count <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
}

void write_standard_error_line(std::string_view text) {
  std::string line(text);
  std::replace_if(line.begin(), line.end(), codepage::is_control_byte, '?');
  line += '\n';
  write_standard_error(line);  // one write, so that lines of concurrent runs do not mix
}

}  // namespace platform
