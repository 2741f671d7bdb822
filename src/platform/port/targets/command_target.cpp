#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <utility>

#include "platform/child/child_process.h"
#include "platform/files/descriptors.h"
#include "platform/process/ending_signals.h"
#include "platform/port/targets/command_target.h"

namespace platform {
namespace {

// A printer command: delivered when its input has closed and it exited with status 0.
class CommandEnding final : public PortEnding {
 public:
  CommandEnding(std::unique_ptr<ChildProcess> child, std::chrono::milliseconds stall_limit)
      : child_(std::move(child)), stall_limit_(stall_limit) {}

  FileFailure deliver(int fd) override {
    SignalCleanup handing_over;  // marks the job handed over until its close has ended
    FileFailure closed = FileFailure::none;
    {
      HeldSignals held;  // the end of the input and the handing over as one step
      closed = close_descriptor(fd);
      handing_over.handed_over();
    }
    const FileFailure ended = wait_for_exit();
    return closed != FileFailure::none ? closed : ended;
  }

  FileFailure abandon(int fd, FileFailure why) override {
    // A command that stopped reading (the broken pipe) can no longer see an end of its input;
    // any other must be stopped before its input closes, or it would take the part it has for
    // the whole job.
    if (why != FileFailure::write_fault && child_->running()) child_->stop_group();
    ::close(fd);
    return wait_for_exit();
  }

 private:
  // Waits up to the stall limit for the command to end, then stops it: a printer command that
  // never ends is a printer that does not respond.
  FileFailure wait_for_exit() {
    switch (child_->wait(stall_limit_)) {
      case ChildProcess::End::exited_zero: break;
      case ChildProcess::End::stopped: break;  // stopped on purpose: the job's failure was reported
      case ChildProcess::End::stalled: return keep_host_reason(FileFailure::not_ready, {}, stalled_reason(stall_limit_));
      case ChildProcess::End::failed: return keep_host_reason(FileFailure::command_failed, {}, child_->exit_reason());
    }
    return FileFailure::none;
  }

  std::unique_ptr<ChildProcess> child_;  // its end stops a command that still runs
  std::chrono::milliseconds stall_limit_;
};

}  // namespace

PortOpening open_port_command(const std::string& command, std::chrono::milliseconds stall_limit) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return {nullptr, failure_of_host_error(errno)};
  std::unique_ptr<ChildProcess> child = ChildProcess::start("/bin/sh", {"sh", "-c", command}, ends[0]);
  const int spawn_error = errno;
  ::close(ends[0]);
  if (!child) {
    ::close(ends[1]);
    return {nullptr, failure_of_host_error(spawn_error)};
  }
  auto ending = std::make_unique<CommandEnding>(std::move(child), stall_limit);
  return {std::make_unique<CachedFile>(ends[1], CachedFile::Use::writing, std::move(ending), stall_limit),
          FileFailure::none};
}

}  // namespace platform
