/*
 * Holds one progress line on standard error for its callers to share. The first request for it
 * builds it with a delay read from the environment. Plain text lines take it off the screen first,
 * and its remaining delay and page count can be handed on as command options.
 */
#include "platform/terminal/progress_line.h"

#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <cstring>

#include "posix/host_file.h"

namespace platform {
namespace {

std::chrono::milliseconds delay_from_environment() {
  const char* text = std::getenv("PRNBAR_PROGRESS_DELAY");
  if (text == nullptr) return default_progress_delay;
  long milliseconds = 0;
  const char* end = text + std::strlen(text);
  const auto [stop, error] = std::from_chars(text, end, milliseconds);
  // The whole value must be a number: "500ms" stops before the end and gives the default.
  if (error != std::errc{} || stop != end || *text == '\0' || milliseconds < 0)
    return default_progress_delay;
  return std::chrono::milliseconds(milliseconds);
}

}  // namespace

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
  static ProgressLine line(STDERR_FILENO, delay_from_environment());
  return line;
}

}  // namespace platform
