/*
 * Puts messages and a job's progress on standard error without mixing the two on a row. Each write
 * here first hides the progress line, then hands over its bytes in one call. The line's remaining
 * delay and page count can be passed on as options.
 */
#include "platform/terminal/standard_error.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>

#include "codepage/cp437.h"
#include "posix/host_file.h"

namespace platform {
namespace {

std::chrono::milliseconds delay_from_environment() {
  const char* text = std::getenv("PRNBAR_PROGRESS_DELAY");
  if (text == nullptr) return default_progress_delay;
  long milliseconds = 0;
  const char* end = text + std::strlen(text);
  const auto [stop, error] = std::from_chars(text, end, milliseconds);
  if (error != std::errc{} || stop != end || *text == '\0' || milliseconds < 0)
    return default_progress_delay;
  return std::chrono::milliseconds(milliseconds);
}

}  // namespace

void write_standard_error(std::string_view bytes) {
  host_progress_line().hide();  // a message gets a row of its own, never the end of the line
  posix::write_text(STDERR_FILENO, bytes);
}

void write_standard_error_line(std::string_view text) {
  std::string line(text);
  // Done before the line end is added, since '\n' is itself a control byte; a tab between "a" and
  // "b" comes out as "a?b".
  std::replace_if(line.begin(), line.end(), codepage::is_control_byte, '?');
  line += '\n';
  write_standard_error(line);  // one write, so that lines of concurrent runs do not mix
}

std::vector<std::string> ProgressLine::drawing_options() const {
  if (quiet_ || !line_.on_terminal()) return {};
  return {"--progress-after=" + std::to_string(line_.delay_left().count()),
          "--pages=" + std::to_string(pages_)};
}

void ProgressLine::write_line(std::string_view text) {
  line_.hide();
  std::string bytes(text);
  bytes += '\n';
  posix::write_text(fd_, bytes);
}

ProgressLine& host_progress_line() {
  // Built on the first call, so the delay counts from then and a later change of the variable has
  // no effect.
  static ProgressLine line(STDERR_FILENO, delay_from_environment());
  return line;
}

}  // namespace platform
