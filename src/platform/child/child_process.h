#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/process/ending_signals.h"

namespace platform {

// A child that takes a printer job: a printer command, the PDF renderer, the print queue. It runs
// in a process group of its own, which a terminating signal stops while the child lives.
class ChildProcess {
 public:
  // How the child came to its end.
  enum class End { exited_zero, failed, stalled, stopped };

  // Starts `program` with `arguments` as its argv (its own name first), `stdin_fd` as its standard
  // input and, unless -1, `stdout_fd` as its standard output. `program` is a path, or with
  // `search_path` a name looked up in PATH. Nothing, with errno set to the host error, when it
  // cannot start.
  static std::unique_ptr<ChildProcess> start(const std::string& program, const std::vector<std::string>& arguments,
                                             int stdin_fd, int stdout_fd = -1, bool search_path = false);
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
  // signals free, so that a terminating signal meanwhile stops the child; the reaping and the end
  // of its stop mark are one step, so the handler never kills a reused group.
  End wait(std::chrono::milliseconds stall_limit, int watched_input = -1, int watched_output = -1);
  // Kills the child and everything it started, and reaps it: it has been stopped.
  void stop_group();
  // How a child that failed ended, as a shell user would say it: "exited with status 1",
  // "ended by signal 9".
  std::string exit_reason() const;

 private:
  explicit ChildProcess(pid_t pid);
  // Collects the exit status if the child has ended (with WNOHANG) or when it ends; false while
  // it runs.
  bool reap(int options);
  End end() const;

  pid_t pid_;
  bool exited_zero_ = false;
  int wait_status_ = 0;  // as waitpid gave it, once reaped
  bool stopped_ = false;
  SignalCleanup cleanup_;
};

// Starts `program` as above and waits for it within `stall_limit`, watching its input and its
// output; true when it exited with status 0. Otherwise the host's reason is kept (HostReason),
// for its caller to name.
bool run_job_child(const std::string& program, const std::vector<std::string>& arguments, int stdin_fd,
                   int stdout_fd, std::chrono::milliseconds stall_limit, bool search_path = false);

}  // namespace platform
