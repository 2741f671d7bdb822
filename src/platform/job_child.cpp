#include "platform/job_child.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

#include "platform/ending_signals.h"
#include "platform/spawn_settings.h"

extern char** environ;

namespace platform {
namespace {

// Waits for `child` to end and reaps it; true when it exited with status 0. The wait itself
// leaves the signals free, so that a terminating signal meanwhile stops the child; the reaping
// and the end of `cleanup`'s mark are one step, so the handler never kills a reused group.
bool child_succeeded(pid_t child, SignalCleanup& cleanup) {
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
  return child_succeeded(child, cleanup);
}

}  // namespace platform
