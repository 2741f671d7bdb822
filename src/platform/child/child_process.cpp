/*
 * Runs a command in a process group of its own, waits for it while watching for progress, and
 * kills the whole group when it stalls or its owner is destroyed. ChildProcess::start spawns with
 * signals held and hands the pid to the new object; reap later collects the child and sets pid_ to
 * -1, which reap, stop_group and wait test first so that none of them touches a process already
 * collected. wait polls without collecting and leaves that to reap or stop_group. run_job_child
 * joins these steps for one job and keeps a reason when the child stalls or fails.
 */
#include "platform/child/child_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "platform/errors/file_failure.h"
#include "platform/files/open_file.h"
#include "posix/retry.h"

extern char** environ;

namespace platform {
namespace {

// How a child that takes the job is started: in a process group of its own (a new one, or
// `group` when it is not 0), so that stopping it stops every process it started; with the default
// action for SIGPIPE back, as any command started by a shell has; with the signal mask the
// program had before the ending signals were held; `stdin_fd` as its standard input and, unless
// -1, `stdout_fd` as its standard output.
class SpawnSettings {
 public:
  SpawnSettings(int stdin_fd, const sigset_t& mask, int stdout_fd, pid_t group) {
    posix_spawn_file_actions_init(&actions_);
    posix_spawn_file_actions_adddup2(&actions_, stdin_fd, STDIN_FILENO);
    if (stdout_fd >= 0) posix_spawn_file_actions_adddup2(&actions_, stdout_fd, STDOUT_FILENO);
    posix_spawnattr_init(&attributes_);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes_, &defaults);
    posix_spawnattr_setsigmask(&attributes_, &mask);
    posix_spawnattr_setpgroup(&attributes_, group);
    // The default action, mask and group set above count only with their flags here; posix_spawn
    // ignores an attribute whose flag is missing.
    posix_spawnattr_setflags(
        &attributes_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
  }
  ~SpawnSettings() {
    posix_spawnattr_destroy(&attributes_);
    posix_spawn_file_actions_destroy(&actions_);
  }
  SpawnSettings(const SpawnSettings&) = delete;
  SpawnSettings& operator=(const SpawnSettings&) = delete;

  const posix_spawn_file_actions_t* actions() const { return &actions_; }
  const posix_spawnattr_t* attributes() const { return &attributes_; }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};

// How far a child has come: the offset of its input file (shared with it) and the size of its
// output file; -1 for what is not a file.
struct Progress {
  off_t read = -1;
  off_t written = -1;
  bool operator==(const Progress&) const = default;
};

Progress progress_of(int input_fd, int output_fd) {
  Progress progress;
  // Seeking by 0 from the current position reads the offset without moving it. A pipe gives -1,
  // the same as nothing to watch, so reading from one never counts as progress.
  if (input_fd >= 0) progress.read = ::lseek(input_fd, 0, SEEK_CUR);
  struct stat status {};
  if (output_fd >= 0 && ::fstat(output_fd, &status) == 0) progress.written = status.st_size;
  return progress;
}

}  // namespace

std::unique_ptr<ChildProcess> ChildProcess::start(const std::string& program,
                                                  const std::vector<std::string>& arguments,
                                                  const ChildStart& how) {
  // argv needs writable pointers, so the arguments are copied. argv points into these strings,
  // which must stay unchanged until the spawn returns.
  std::vector<std::string> texts = arguments;
  std::vector<char*> argv;
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  posix::HeldSignals held;  // started and marked for stopping as one step
  std::unique_ptr<GroupWatcher> watcher;
  if (how.guarded_input >= 0) {
    watcher = std::make_unique<GroupWatcher>(how.guarded_input);
    if (watcher->group() < 0) return nullptr;
  }
  const SpawnSettings settings(how.stdin_fd, held.previous(), how.stdout_fd,
                               watcher ? watcher->group() : 0);
  pid_t pid = -1;
  const int spawn_error = how.search_path
                              ? ::posix_spawnp(&pid, program.c_str(), settings.actions(),
                                               settings.attributes(), argv.data(), environ)
                              : ::posix_spawn(&pid, program.c_str(), settings.actions(),
                                              settings.attributes(), argv.data(), environ);
  if (spawn_error != 0) {
    if (watcher) {
      ::kill(-watcher->group(), SIGKILL);
      watcher->release();
    }
    // posix_spawn returns its error instead of setting errno, and the cleanup above makes calls
    // that may change errno, so it is set last.
    errno = spawn_error;
    return nullptr;
  }
  return std::unique_ptr<ChildProcess>(
      new ChildProcess(pid, std::move(watcher), how.holds_back_signals));
}

// group_ is declared before watcher_, so it reads the group before the watcher is moved away; keep
// that order in the class. Without a watcher the child leads its own group and its pid is the
// group's id.
ChildProcess::ChildProcess(pid_t pid, std::unique_ptr<GroupWatcher> watcher,
                           bool holds_back_signals)
    : pid_(pid),
      group_(watcher ? watcher->group() : pid),
      watcher_(std::move(watcher)),
      holds_back_signals_(holds_back_signals) {
  cleanup_.stop_group(group_);
  if (holds_back_signals_) cleanup_.hold_back();
}

ChildProcess::~ChildProcess() { stop_group(); }

// With WNOHANG, waitpid gives 0 while the child runs, and nothing changes. Any other result, a
// failed call included, counts as ended, but only a collected child can have exited with zero.
bool ChildProcess::reap(int options) {
  if (pid_ < 0) return true;
  posix::HeldSignals held;
  int status = 0;
  const pid_t done = posix::retry_after_signal(-1, ::waitpid, pid_, &status, options);
  if (done == 0) return false;
  exited_zero_ = done == pid_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (done == pid_) wait_status_ = status;
  pid_ = -1;
  if (watcher_) watcher_->release();
  if (holds_back_signals_) {
    cleanup_.stop_group(-1);  // gone; the signals are still held back for the caller
  } else {
    cleanup_.clear();
  }
  return true;
}

bool ChildProcess::running() { return !reap(WNOHANG); }

void ChildProcess::stop_group() {
  // Once the child is reaped, its group id may belong to other processes, so no kill may follow.
  if (pid_ < 0) return;
  ::kill(-group_, SIGKILL);
  reap(0);
  stopped_ = true;
}

void ChildProcess::input_handed_over() {
  if (watcher_) watcher_->release();
}

// The stop is tested first: a child that was killed would otherwise be reported as failed.
ChildProcess::End ChildProcess::end() const {
  if (stopped_) return End::stopped;
  return exited_zero_ ? End::exited_zero : End::failed;
}

// With nothing to watch, progress stays at -1 and -1, so `stall_limit` bounds the whole running
// time.
ChildProcess::End ChildProcess::wait(std::chrono::milliseconds stall_limit, int watched_input,
                                     int watched_output) {
  using clock = std::chrono::steady_clock;
  using std::chrono::milliseconds;
  if (pid_ < 0) return end();
  Progress last = progress_of(watched_input, watched_output);
  auto last_change = clock::now();
  const WaitPauses pauses;
  for (;;) {
    // WNOWAIT leaves an ended child uncollected, so its pid cannot be reused before reap takes it
    // with signals held. The zeroed si_pid stays 0 while the child runs.
    siginfo_t ended{};
    const int waited = posix::retry_after_signal(-1, ::waitid, P_PID, static_cast<id_t>(pid_),
                                                 &ended, WEXITED | WNOWAIT | WNOHANG);
    if (waited != 0) break;
    if (ended.si_pid == pid_) break;
    if (posix::held_back_signal_overdue()) {
      if (holds_back_signals_) return End::interrupted;
      posix::end_run_for_signal(posix::held_back_signal());
    }
    const Progress now_at = progress_of(watched_input, watched_output);
    const auto now = clock::now();
    if (now_at != last) {
      last = now_at;
      last_change = now;
    } else if (now - last_change >= stall_limit) {
      // This call returns stalled, but stop_group also marks the child stopped, which is what a
      // later wait returns.
      stop_group();
      return End::stalled;
    }
    // The sleep never runs past the stall limit: with a limit of 100 ms and 96 ms waited without a
    // change, the pause would be 12 ms, but only the 4 ms left are slept.
    std::this_thread::sleep_for(
        std::min<clock::duration>(pauses.next(), stall_limit - (now - last_change)));
  }
  reap(0);
  return end();
}

std::string ChildProcess::exit_reason() const {
  if (WIFSIGNALED(wait_status_)) return "ended by signal " + std::to_string(WTERMSIG(wait_status_));
  return "exited with status " + std::to_string(WEXITSTATUS(wait_status_));
}

bool run_job_child(const std::string& program, const std::vector<std::string>& arguments,
                   int stdin_fd, int stdout_fd, std::chrono::milliseconds stall_limit,
                   bool search_path) {
  // The two fields left out keep their defaults: no guarded input, and signals not held back, so
  // the wait below cannot return interrupted.
  const std::unique_ptr<ChildProcess> child =
      ChildProcess::start(program, arguments, {stdin_fd, stdout_fd, search_path});
  if (!child) {
    failure_of_host_error(errno);
    return false;
  }
  switch (child->wait(stall_limit, stdin_fd, stdout_fd)) {
    case ChildProcess::End::exited_zero: return true;
    case ChildProcess::End::stalled:
      keep_host_reason(FileFailure::not_ready, {}, stalled_reason(stall_limit));
      break;
    case ChildProcess::End::failed:
      keep_host_reason(FileFailure::command_failed, {}, child->exit_reason());
      break;
    case ChildProcess::End::stopped:
    case ChildProcess::End::interrupted: break;
  }
  return false;
}

}  // namespace platform
