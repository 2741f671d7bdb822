#include "platform/port/targets/default_queue.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "platform/child/child_process.h"
#include "platform/files/open_file.h"
#include "platform/port/pdf_drawing.h"
#include "posix/retry.h"

namespace platform {
namespace {

// The destination in lpstat's "system default destination: NAME"; nothing for its "no system
// default destination" or anything else without a name after a colon.
std::optional<std::string> destination_in(std::string_view answer) {
  answer = answer.substr(0, answer.find('\n'));
  const std::size_t colon = answer.rfind(": ");
  if (colon == std::string_view::npos) return std::nullopt;
  std::string_view name = answer.substr(colon + 2);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\r')) name.remove_suffix(1);
  if (name.empty() || name.find(' ') != std::string_view::npos) return std::nullopt;
  return std::string(name);
}

// lpstat's answer, or nothing when it cannot be run or fails.
std::optional<std::string> ask_lpstat() {
  const int input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  const char* directory = std::getenv("TMPDIR");
  const int output = open_nameless_file(directory && *directory ? directory : "/tmp");
  std::optional<std::string> answer;
  if (input >= 0 && output >= 0 &&
      run_job_child("lpstat", {"lpstat", "-d"}, input, output, default_write_stall_limit, true) &&
      ::lseek(output, 0, SEEK_SET) == 0) {
    std::string text;
    char block[512];
    for (ssize_t got;
         (got = posix::retry_after_signal(-1, ::read, output, block, sizeof block)) > 0;)
      text.append(block, static_cast<std::size_t>(got));
    answer = std::move(text);
  }
  if (input >= 0) ::close(input);
  if (output >= 0) ::close(output);
  return answer;
}

}  // namespace

std::optional<std::string> default_queue() {
  if (const char* printer = std::getenv("PRINTER")) {
    if (*printer) return std::string(printer);
    // An empty PRINTER names no queue, but lpstat would take it for one that does not exist.
    ::unsetenv("PRINTER");
  }
  const std::optional<std::string> answer = ask_lpstat();
  return answer ? destination_in(*answer) : std::nullopt;
}

}  // namespace platform
