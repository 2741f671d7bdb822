#include "platform/terminal/standard_error.h"

#include <unistd.h>

#include <algorithm>
#include <string>

#include "codepage/ascii.h"
#include "platform/terminal/progress_line.h"
#include "posix/host_file.h"

namespace platform {

void write_standard_error(std::string_view bytes) {
  host_progress_line().hide();  // a message gets a row of its own, never the end of the line
  posix::write_text(STDERR_FILENO, bytes);
}

void write_standard_error_line(std::string_view text) {
  std::string line(text);
  std::replace_if(line.begin(), line.end(), codepage::is_control_byte, '?');
  line += '\n';
  write_standard_error(line);  // one write, so that lines of concurrent runs do not mix
}

}  // namespace platform
