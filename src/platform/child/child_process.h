#pragma once

#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/child/group_watcher.h"
#include "posix/signal_cleanup.h"

namespace platform {

// The pauses of a wait that asks again and again whether a child is done: each an eighth of the
// time waited so far, from 20 microseconds to 50 ms. The wait sees the end soon after it comes,
// within a fraction of a millisecond for a quick command, and a long wait asks seldom.
class WaitPauses {
 public:
  std::chrono::steady_clock::duration next() const {
    const auto waited = std::chrono::steady_clock::now() - started_;
    return std::clamp<std::chrono::steady_clock::duration>(
        waited / 8, std::chrono::microseconds{20}, std::chrono::milliseconds{50});
  }

 private:
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

// How a child is started.
struct ChildStart {
  int stdin_fd = -1;         // its standard input
  int stdout_fd = -1;        // unless -1, its standard output
  bool search_path = false;  // the program is a name looked up in PATH
  // An ending signal meanwhile is held back for the caller to act on once the child has ended
  // (see posix::SignalCleanup::hold_back) instead of stopping the child at once.
  bool holds_back_signals = false;
  // Unless -1, the writing end of the child's input pipe: a watcher ends the child's group if the
  // program dies before it hands the input over (GroupWatcher).
  int guarded_input = -1;
};

// A child that takes a printer job: a printer command, the PDF renderer, the print queue. It runs
// in a process group of its own, which an ending signal stops while the child lives.
class ChildProcess {
 public:
  // How the child came to its end.
  enum class End {
    exited_zero,
    failed,
    stalled,
    stopped,
    interrupted,  // a signal held back has waited its grace: the child still runs
  };

  // Starts `program` with `arguments` as its argv (its own name first), as `how` says. `program`
  // is a path, or with `how.search_path` a name looked up in PATH. Nothing, with errno set to the
  // host error, when it cannot start.
  static std::unique_ptr<ChildProcess> start(const std::string& program,
                                             const std::vector<std::string>& arguments,
                                             const ChildStart& how);
  // Stops a child that was never waited for, and reaps it.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Whether the child still runs; one that has ended is reaped.
  bool running();
  // Waits for the child to end and reaps it. A child that makes no progress for `stall_limit`
  // is a printer that does not respond: it is stopped, and has stalled. Progress is a change of
  // the offset of `watched_input` (a file the child reads, shared with it) or of the size of
  // `watched_output` (a file it writes); -1 for none to watch. The wait itself leaves the
  // signals free, so that an ending signal meanwhile stops the child; the reaping and the end
  // of its stop mark are one step, so the handler never kills a reused group. A signal held back
  // that waits past its grace ends the run, or, for a child that holds signals back, the wait.
  End wait(std::chrono::milliseconds stall_limit, int watched_input = -1, int watched_output = -1);
  // Kills the child and everything it started, and reaps it: it has been stopped.
  void stop_group();
  // The program has closed its end of the guarded input: the watcher lets go of its own, and the
  // child sees the end of its input.
  void input_handed_over();
  // How a child that failed ended, as a shell user would say it: "exited with status 1",
  // "ended by signal 9".
  std::string exit_reason() const;

 private:
  ChildProcess(pid_t pid, std::unique_ptr<GroupWatcher> watcher, bool holds_back_signals);
  // Collects the exit status if the child has ended (with WNOHANG) or when it ends; false while
  // it runs.
  bool reap(int options);
  End end() const;

  pid_t pid_;
  pid_t group_;
  std::unique_ptr<GroupWatcher> watcher_;  // the group's leader while the input is guarded
  bool holds_back_signals_;
  bool exited_zero_ = false;
  int wait_status_ = 0;  // as waitpid gave it, once reaped
  bool stopped_ = false;
  posix::SignalCleanup cleanup_;
};

// Starts `program` as above and waits for it within `stall_limit`, watching its input and its
// output; true when it exited with status 0. Otherwise the host's reason is kept (HostReason),
// for its caller to name.
bool run_job_child(const std::string& program, const std::vector<std::string>& arguments,
                   int stdin_fd, int stdout_fd, std::chrono::milliseconds stall_limit,
                   bool search_path = false);

}  // namespace platform
