/*
 * Words the failure line and the printer's name in it. write_failure_line and
 * forget_failure_reason both take the host reason kept by the platform layer, so a reason is told
 * at most once and a later line uses its fallback unless a new failure left another.
 */
#include "driver/run/failure_line.h"

#include "platform/files/file_failure.h"
#include "platform/terminal/standard_error.h"

namespace driver {

void write_failure_line(std::string_view what, std::string_view fallback) {
  const std::optional<platform::HostReason> host = platform::take_host_reason();
  std::string line = "prnbar: ";
  const std::string_view subject =
      host && !host->what.empty() ? std::string_view(host->what) : what;
  // With no subject the reason follows the program name directly, as in "prnbar: no FILESPEC
  // given".
  if (!subject.empty()) line.append(subject).append(": ");
  line.append(host ? std::string_view(host->reason) : fallback);
  platform::write_standard_error_line(line);
}

void forget_failure_reason() { platform::take_host_reason(); }

std::string printer_shown(const platform::PrinterTarget& target) {
  using Kind = platform::PrinterTarget::Kind;
  // This flag outranks the kind: a file or PDF target that has it set is not named by path.
  if (target.standard_output) return "standard output";
  switch (target.kind) {
    case Kind::file:
      // The default LPT1 is a bare name in the current directory; it is shown as a path.
      return target.path.find('/') == std::string::npos && !target.follow_links ? "./" + target.path
                                                                                : target.path;
    case Kind::command: return target.command;
    case Kind::socket: return "socket://" + target.host + ":" + std::to_string(target.port);
    case Kind::pdf: return target.path;
    case Kind::queue: return "lp -d " + target.queue;
  }
  return target.path;
}

}  // namespace driver
