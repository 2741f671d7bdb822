#include "platform/child/group_watcher.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "posix/retry.h"

namespace platform {
namespace {

// Closes every descriptor but `a` and `b`.
void close_all_but(int a, int b) {
  const unsigned low = static_cast<unsigned>(std::min(a, b));
  const unsigned high = static_cast<unsigned>(std::max(a, b));
  if (low > 0) ::close_range(0, low - 1, 0);
  if (high > low + 1) ::close_range(low + 1, high - 1, 0);
  ::close_range(high + 1, ~0U, 0);
}

// The watcher, in the forked process: only async-signal-safe calls, as the program may have
// other threads. It keeps nothing of the program open but its two ends, so that it holds no
// console, printer or file of the program's. A byte on `life` lets go; the end of `life` with no
// byte means that the program died, and the group, this watcher with it, is killed.
[[noreturn]] void watch(int life, int input_writer) {
  sigset_t all;
  sigfillset(&all);
  ::sigprocmask(SIG_SETMASK, &all, nullptr);  // only SIGKILL ends it: the terminal's keys do not
  ::setpgid(0, 0);
  close_all_but(life, input_writer);
  char byte;
  const ssize_t got = posix::retry_after_signal(-1, ::recv, life, &byte, 1, 0);
  if (got <= 0) ::kill(0, SIGKILL);
  ::_exit(0);
}

}  // namespace

GroupWatcher::GroupWatcher(int input_writer) {
  int life[2];  // a socket pair, so that a watcher already gone is no SIGPIPE to tell it
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, life) != 0) return;
  const pid_t pid = ::fork();
  if (pid == 0) watch(life[0], input_writer);
  ::close(life[0]);
  if (pid < 0) {
    ::close(life[1]);
    return;
  }
  ::setpgid(pid, pid);  // as the watcher does, so that the group is there for the command to join
  pid_ = pid;
  life_ = life[1];
}

GroupWatcher::~GroupWatcher() { release(); }

void GroupWatcher::release() {
  if (pid_ < 0) return;
  if (life_ >= 0) {
    posix::retry_after_signal(-1, ::send, life_, "x", 1, MSG_NOSIGNAL);
    ::close(life_);
    life_ = -1;
  }
  posix::retry_after_signal(-1, ::waitpid, pid_, nullptr, 0);
  pid_ = -1;
}

}  // namespace platform
