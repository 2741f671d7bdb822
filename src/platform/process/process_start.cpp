#include "platform/process/process_start.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "posix/signal_cleanup.h"
#include "posix/signal_owner.h"

namespace platform {
namespace {

void open_standard_descriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lowest free descriptor is `fd` itself, since those below it are open by now.
    const int opened = ::open("/dev/null", O_RDWR);
    if (opened >= 0 && opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  }
}

}  // namespace

void prepare_process() {
  open_standard_descriptors();
  posix::ignore_broken_pipes();
  posix::end_jobs_on_signals();
}

std::vector<std::string> program_arguments(int argc, const char* const* argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i] ? argv[i] : "");
  return arguments;
}

}  // namespace platform
