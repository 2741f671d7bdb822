#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/files/descriptors.h"
#include "platform/process/ending_signals.h"
#include "platform/port/targets/command_target.h"
#include "platform/child/spawn_settings.h"
#include "posix/retry.h"

extern char** environ;

namespace platform {
namespace {

// A printer command: delivered when its input has closed and it exited with status 0.
class CommandEnding final : public PortEnding {
 public:
  explicit CommandEnding(pid_t child) : child_(child) { cleanup_.stop_group(child_); }
  ~CommandEnding() override { stop(); }

  FileFailure deliver(int fd) override {
    FileFailure closed = FileFailure::none;
    {
      HeldSignals held;  // the end of the input and the handing over as one step
      closed = close_descriptor(fd);
      job_handed_over();
    }
    const FileFailure ended = wait_for_exit();
    return closed != FileFailure::none ? closed : ended;
  }

  FileFailure abandon(int fd, FileFailure why) override {
    // A command that stopped reading (the broken pipe) can no longer see an end of its input;
    // any other must be stopped before its input closes, or it would take the part it has for
    // the whole job.
    if (why != FileFailure::write_fault && !reap(WNOHANG)) stop();
    ::close(fd);
    return wait_for_exit();
  }

 private:
  // Collects the command's exit status if it has ended (with WNOHANG) or when it ends.
  bool reap(int options) {
    if (child_ < 0) return true;
    HeldSignals held;
    int status = 0;
    const pid_t done = posix::retry_after_signal(-1, ::waitpid, child_, &status, options);
    if (done == 0) return false;
    succeeded_ = done == child_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    child_ = -1;
    cleanup_.clear();
    return true;
  }

  // Kills the command and everything it started; a stopped command has not succeeded.
  void stop() {
    if (child_ < 0) return;
    ::kill(-child_, SIGKILL);
    reap(0);
    stopped_ = true;
  }

  // Waits up to the stall limit for the command to end, then stops it: a printer command that
  // never ends is a printer that does not respond.
  FileFailure wait_for_exit() {
    using std::chrono::milliseconds;
    const auto deadline = std::chrono::steady_clock::now() + write_stall_limit();
    milliseconds pause{1};
    while (!reap(WNOHANG)) {
      const auto now = std::chrono::steady_clock::now();
      if (now >= deadline) {
        stop();
        return FileFailure::not_ready;
      }
      std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
      pause = std::min(pause * 2, milliseconds{50});
    }
    if (stopped_) return FileFailure::none;  // stopped on purpose: the job's failure was reported
    return succeeded_ ? FileFailure::none : FileFailure::command_failed;
  }

  pid_t child_;
  bool succeeded_ = false;
  bool stopped_ = false;
  SignalCleanup cleanup_;
};

}  // namespace

PortOpening open_port_command(const std::string& command) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return {nullptr, failure_of_host_error(errno)};
  HeldSignals held;  // started and marked for stopping as one step
  const SpawnSettings settings(ends[0], held.previous());
  std::string shell_name = "sh", option = "-c", text = command;
  char* arguments[] = {shell_name.data(), option.data(), text.data(), nullptr};
  pid_t child = -1;
  const int spawn_error =
      ::posix_spawn(&child, "/bin/sh", settings.actions(), settings.attributes(), arguments, environ);
  ::close(ends[0]);
  if (spawn_error != 0) {
    ::close(ends[1]);
    return {nullptr, failure_of_host_error(spawn_error)};
  }
  return {std::make_unique<CachedFile>(ends[1], CachedFile::Use::writing, std::make_unique<CommandEnding>(child)),
          FileFailure::none};
}

}  // namespace platform
