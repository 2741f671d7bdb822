#include "platform/port/targets/command_target.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>
#include <thread>
#include <utility>

#include "platform/child/child_process.h"
#include "platform/files/open_file.h"
#include "posix/signal_cleanup.h"

namespace platform {
namespace {

// Bytes written into the pipe `fd` that its reader has not taken yet; -1 where the host does not
// tell.
int unread_bytes(int fd) {
  int count = 0;
  return ::ioctl(fd, FIONREAD, &count) == 0 ? count : -1;
}

// Whether every reader of the pipe `fd` has closed its end.
bool no_reader_left(int fd) {
  pollfd probe{fd, POLLOUT, 0};
  return ::poll(&probe, 1, 0) == 1 && (probe.revents & POLLERR) != 0;
}

enum class Reading { all_taken, stopped, stalled };

// Waits until the command has taken every byte of the job from its pipe `fd`: only then may
// its input end, since a command that exits or closes its input with bytes left has not printed
// the whole job, whatever it says. The command must take a byte within `stall_limit`.
Reading wait_until_all_taken(int fd, std::chrono::milliseconds stall_limit) {
  using clock = std::chrono::steady_clock;
  using std::chrono::milliseconds;
  int left = unread_bytes(fd);
  auto last_taken = clock::now();
  const WaitPauses pauses;
  for (;;) {
    // Asked in this order, so that a reader gone before the count has left that count for good.
    const bool gone = no_reader_left(fd);
    const int now_left = unread_bytes(fd);
    if (now_left <= 0) return Reading::all_taken;  // -1: the exit status alone must tell
    if (gone) return Reading::stopped;
    const auto now = clock::now();
    if (now_left < left) last_taken = now;
    left = now_left;
    if (now - last_taken >= stall_limit) return Reading::stalled;
    std::this_thread::sleep_for(
        std::min<clock::duration>(pauses.next(), stall_limit - (now - last_taken)));
  }
}

// A printer command: delivered when it has taken every byte, its input has closed and it exited
// with status 0.
class CommandEnding final : public PortEnding {
 public:
  CommandEnding(std::unique_ptr<ChildProcess> child, std::chrono::milliseconds stall_limit)
      : child_(std::move(child)), stall_limit_(stall_limit) {}

  FileFailure deliver(int fd) override {
    switch (wait_until_all_taken(fd, stall_limit_)) {
      case Reading::all_taken: break;
      case Reading::stopped:
        abandon(fd, FileFailure::write_fault);
        return keep_host_reason(FileFailure::write_fault, {},
                                "stopped reading before the end of the job");
      case Reading::stalled:
        stop(fd);
        return keep_host_reason(FileFailure::not_ready, {}, stalled_reason(stall_limit_));
    }
    posix::SignalCleanup handing_over;  // marks the job handed over until its close has ended
    FileFailure closed = FileFailure::none;
    {
      posix::HeldSignals held;  // the end of the input and the handing over as one step
      closed = close_descriptor(fd);
      child_->input_handed_over();
      handing_over.handed_over();
    }
    const FileFailure ended = wait_for_exit();
    return closed != FileFailure::none ? closed : ended;
  }

  FileFailure abandon(int fd, FileFailure why) override {
    // A command that stopped reading (the broken pipe) can no longer see an end of its input;
    // any other must be stopped before its input closes, or it would take the part it has for
    // the whole job.
    if (why != FileFailure::write_fault) return stop(fd);
    ::close(fd);
    return wait_for_exit();
  }

 private:
  // Stops the command before its input ends, so that it never takes a part for the whole job.
  FileFailure stop(int fd) {
    if (child_->running()) child_->stop_group();
    ::close(fd);
    return wait_for_exit();
  }

  // Waits up to the stall limit for the command to end, then stops it: a printer command that
  // never ends is a printer that does not respond.
  FileFailure wait_for_exit() {
    switch (child_->wait(stall_limit_)) {
      case ChildProcess::End::exited_zero: break;
      case ChildProcess::End::stopped:  // stopped on purpose: the job's failure was reported
      case ChildProcess::End::interrupted: break;
      case ChildProcess::End::stalled:
        return keep_host_reason(FileFailure::not_ready, {}, stalled_reason(stall_limit_));
      case ChildProcess::End::failed:
        return keep_host_reason(FileFailure::command_failed, {}, child_->exit_reason());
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
  std::unique_ptr<ChildProcess> child = ChildProcess::start(
      "/bin/sh", {"sh", "-c", command}, {.stdin_fd = ends[0], .guarded_input = ends[1]});
  const int spawn_error = errno;
  ::close(ends[0]);
  if (!child) {
    ::close(ends[1]);
    return {nullptr, failure_of_host_error(spawn_error)};
  }
  auto ending = std::make_unique<CommandEnding>(std::move(child), stall_limit);
  return {
      std::make_unique<OpenFile>(ends[1], OpenFile::Use::writing, std::move(ending), stall_limit),
      FileFailure::none};
}

}  // namespace platform
