#include "platform/child/child_process.h"

#include <spawn.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/process/ending_signals.h"
#include "platform/files/cached_file.h"
#include "platform/child/spawn_settings.h"
#include "posix/retry.h"

extern char** environ;

namespace platform {
namespace {

// How far a child has come: the offset of its input file (shared with it) and the size of its
// output file; -1 for what is not a file.
struct Progress {
  off_t read = -1;
  off_t written = -1;
  bool operator==(const Progress&) const = default;
};

Progress progress_of(int stdin_fd, int stdout_fd) {
  Progress progress;
  progress.read = ::lseek(stdin_fd, 0, SEEK_CUR);
  struct stat status {};
  if (stdout_fd >= 0 && ::fstat(stdout_fd, &status) == 0) progress.written = status.st_size;
  return progress;
}

// Waits for `child` to end and reaps it; true when it exited with status 0. A child that neither
// reads its input nor writes its output for the stall limit is a printer that does not respond:
// it is stopped, and has not succeeded. The wait itself leaves the signals free, so that a
// terminating signal meanwhile stops the child; the reaping and the end of `cleanup`'s mark are
// one step, so the handler never kills a reused group.
bool child_succeeded(pid_t child, SignalCleanup& cleanup, int stdin_fd, int stdout_fd) {
  using clock = std::chrono::steady_clock;
  using std::chrono::milliseconds;
  Progress last = progress_of(stdin_fd, stdout_fd);
  auto last_change = clock::now();
  milliseconds pause{1};
  for (;;) {
    siginfo_t ended{};
    const int waited =
        posix::retry_after_signal(-1, ::waitid, P_PID, static_cast<id_t>(child), &ended, WEXITED | WNOWAIT | WNOHANG);
    if (waited != 0) break;
    if (waited == 0 && ended.si_pid == child) break;
    const Progress now_at = progress_of(stdin_fd, stdout_fd);
    const auto now = clock::now();
    if (now_at != last) {
      last = now_at;
      last_change = now;
    } else if (now - last_change >= write_stall_limit()) {
      ::kill(-child, SIGKILL);
      break;
    }
    std::this_thread::sleep_for(std::min<clock::duration>(pause, write_stall_limit() - (now - last_change)));
    pause = std::min(pause * 2, milliseconds{50});
  }
  HeldSignals held;
  int status = 0;
  const pid_t done = posix::retry_after_signal(-1, ::waitpid, child, &status, 0);
  cleanup.clear();
  return done == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool run_job_child(const std::string& program, const std::vector<std::string>& arguments, int stdin_fd,
                   int stdout_fd, bool search_path) {
  std::vector<std::string> texts = arguments;
  std::vector<char*> argv;
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  SignalCleanup cleanup;
  pid_t child = -1;
  {
    HeldSignals held;  // started and marked for stopping as one step
    const SpawnSettings settings(stdin_fd, held.previous(), stdout_fd);
    const int spawn_error =
        search_path ? ::posix_spawnp(&child, program.c_str(), settings.actions(), settings.attributes(), argv.data(), environ)
                    : ::posix_spawn(&child, program.c_str(), settings.actions(), settings.attributes(), argv.data(), environ);
    if (spawn_error != 0) return false;
    cleanup.stop_group(child);
  }
  return child_succeeded(child, cleanup, stdin_fd, stdout_fd);
}

}  // namespace platform
