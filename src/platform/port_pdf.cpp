// PRNBAR_LPT1=pdf:PATH: the job is spooled beside PATH and, at the close, drawn into a PDF by the
// prnbar-render program installed beside prnbar, which replaces PATH whole. A job that fails
// leaves PATH as it was. The drawing runs in a child so that prnbar itself never loads the
// drawing libraries.
#include <fcntl.h>
#include <limits.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <utility>

#include "platform/ending_signals.h"
#include "platform/port_replacement.h"
#include "platform/printer_port.h"
#include "platform/spawn_settings.h"

extern char** environ;

namespace platform {
namespace {

std::string directory_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// A file for the stream with no name, so that nothing is left of it on any path out.
int open_spool(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
  std::string name = directory + "/.prnbar-spool.XXXXXX";
  const int made = ::mkostemp(name.data(), O_CLOEXEC);
  if (made >= 0) ::unlink(name.c_str());
  return made;
}

// The prnbar-render that belongs to this program: the one in the directory of the running
// executable, never one found on the search path. Empty when the executable cannot be named.
std::string renderer_beside_program() {
  char self[PATH_MAX];
  const ssize_t size = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (size <= 0) return {};
  const std::string program(self, static_cast<std::size_t>(size));
  return directory_of(program) + "/prnbar-render";
}

// Waits for `child` to end and reaps it; true when it exited with status 0. The wait itself
// leaves the signals free, so that a terminating signal meanwhile stops the drawing; the reaping
// and the end of `cleanup`'s mark are one step, so the handler never kills a reused group.
bool drawing_succeeded(pid_t child, SignalCleanup& cleanup) {
  siginfo_t ended{};
  while (::waitid(P_PID, static_cast<id_t>(child), &ended, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
  }
  HeldSignals held;
  int status = 0;
  pid_t done = 0;
  do {
    done = ::waitpid(child, &status, 0);
  } while (done < 0 && errno == EINTR);
  cleanup.clear();
  return done == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class PdfEnding final : public PortEnding {
 public:
  PdfEnding(Replacement output, bool a4, std::string title)
      : output_(std::move(output)), a4_(a4), title_(std::move(title)) {}
  ~PdfEnding() override {
    if (output_.fd >= 0) output_.ending->abandon(output_.fd, FileFailure::other);
  }

  // Draws the spooled stream into the new file and puts it in the place of PATH.
  FileFailure deliver(int spool) override {
    const FileFailure drawn = draw(spool);
    ::close(spool);
    const int fd = std::exchange(output_.fd, -1);
    if (drawn != FileFailure::none) {
      output_.ending->abandon(fd, drawn);
      return drawn;
    }
    return output_.ending->deliver(fd);
  }

  FileFailure abandon(int spool, FileFailure why) override {
    ::close(spool);
    return output_.ending->abandon(std::exchange(output_.fd, -1), why);
  }

 private:
  // Runs prnbar-render with the spool as its standard input and the new file as its standard
  // output. A renderer that is missing, fails or is killed leaves a drawing that is not whole.
  FileFailure draw(int spool) {
    if (::lseek(spool, 0, SEEK_SET) != 0) return failure_of_host_error(errno);
    std::string program = renderer_beside_program();
    if (program.empty()) return FileFailure::command_failed;
    std::string stream = "-", output_option = "-o", output = "-", title_option = "--title",
                paper_option = "--paper", paper = a4_ ? "a4" : "letter";
    char* arguments[] = {program.data(),      stream.data(),       output_option.data(),
                         output.data(),       title_option.data(), title_.data(),
                         paper_option.data(), paper.data(),        nullptr};
    SignalCleanup cleanup;
    pid_t child = -1;
    {
      HeldSignals held;  // started and marked for stopping as one step
      const SpawnSettings settings(spool, held.previous(), output_.fd);
      const int spawn_error =
          ::posix_spawn(&child, program.c_str(), settings.actions(), settings.attributes(), arguments, environ);
      if (spawn_error != 0) return FileFailure::command_failed;
      cleanup.stop_group(child);
    }
    return drawing_succeeded(child, cleanup) ? FileFailure::none : FileFailure::command_failed;
  }

  Replacement output_;
  bool a4_;
  std::string title_;
};

}  // namespace

PortOpening open_port_pdf(const std::string& path, bool a4) {
  if (path.empty()) return {nullptr, FileFailure::path_not_found};
  struct stat status {};
  std::optional<mode_t> mode;
  if (::stat(path.c_str(), &status) == 0) {
    if (!S_ISREG(status.st_mode)) return {nullptr, FileFailure::access_denied};
    mode = kept_permissions(status);
  }
  Replacement output = open_replacement(path, mode);
  if (output.fd < 0) return {nullptr, output.failure};
  const int spool = open_spool(directory_of(path));
  if (spool < 0) {
    const FileFailure failure = failure_of_create(errno);
    output.ending->abandon(output.fd, failure);
    return {nullptr, failure};
  }
  const std::size_t slash = path.rfind('/');
  auto ending = std::make_unique<PdfEnding>(std::move(output), a4,
                                            slash == std::string::npos ? path : path.substr(slash + 1));
  return {std::make_unique<HostFile>(spool, HostFile::Use::writing, std::move(ending)), FileFailure::none};
}

}  // namespace platform
