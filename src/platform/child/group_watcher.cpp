#include "platform/child/group_watcher.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "posix/retry.h"

#if defined(__linux__) && defined(__x86_64__)
#include <sched.h>
#include <sys/mman.h>
#include <sys/syscall.h>

#include <new>
#define PLATFORM_WATCHER_SHARES_MEMORY 1
#endif

namespace platform {
namespace {

// The watcher keeps nothing of the program open but its two ends, so that it holds no console,
// printer or file of the program's. A byte on `life` lets go; the end of `life` with no byte
// means that the program died, and the group, this watcher with it, is killed. All signals are
// held in it: only SIGKILL ends it, and the terminal's keys do not.

#if defined(PLATFORM_WATCHER_SHARES_MEMORY)

// The watcher runs in the program's memory (CLONE_VM), on a stack of its own: a fork copied the
// program's page tables, and then each page the program wrote, and the watcher's end freed them
// again, about 0.4 ms of a run through a printer command. Sharing the memory, it shares the
// program's thread-local state too (errno), so it makes its system calls itself, without the C
// library, and touches nothing but its own stack.

constexpr std::size_t watcher_stack_size = 64 * 1024;

// The two ends, at the bottom of the watcher's stack, which the program leaves alone until the
// watcher is reaped.
struct WatchedEnds {
  int life;
  int input_writer;
};

[[gnu::always_inline]] inline long direct_call(long number, long a = 0, long b = 0, long c = 0,
                                               long d = 0) {
  long result;
  register long fourth __asm__("r10") = d;
  __asm__ volatile("syscall"
                   : "=a"(result)
                   : "0"(number), "D"(a), "S"(b), "d"(c), "r"(fourth)
                   : "rcx", "r11", "memory");
  return result;
}

__attribute__((no_sanitize("address", "undefined"))) int watch_on_own_stack(void* place) {
  const int life = static_cast<const WatchedEnds*>(place)->life;
  const int input_writer = static_cast<const WatchedEnds*>(place)->input_writer;
  const unsigned long every_signal = ~0UL;
  direct_call(SYS_rt_sigprocmask, SIG_SETMASK, reinterpret_cast<long>(&every_signal), 0,
              sizeof every_signal);
  direct_call(SYS_setpgid, 0, 0);
  const long low = std::min(life, input_writer), high = std::max(life, input_writer);
  if (low > 0) direct_call(SYS_close_range, 0, low - 1, 0);
  if (high > low + 1) direct_call(SYS_close_range, low + 1, high - 1, 0);
  direct_call(SYS_close_range, high + 1, ~0U, 0);
  char byte;
  long got;
  do {
    got = direct_call(SYS_read, life, reinterpret_cast<long>(&byte), 1);
  } while (got == -EINTR);
  if (got <= 0) direct_call(SYS_kill, 0, SIGKILL);
  return 0;  // the C library's clone ends the watcher with this status, by a call of its own
}

pid_t forked_watcher(int life, int input_writer);

// A host that refuses such a clone (an emulator, a sandbox) gets a forked watcher.
pid_t start_watcher(int life, int input_writer, void*& stack) {
  void* area = ::mmap(nullptr, watcher_stack_size, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
  if (area == MAP_FAILED) return forked_watcher(life, input_writer);
  WatchedEnds* ends = new (area) WatchedEnds{life, input_writer};
  const pid_t pid = ::clone(watch_on_own_stack, static_cast<char*>(area) + watcher_stack_size,
                            CLONE_VM | SIGCHLD, ends);
  if (pid < 0) {
    ::munmap(area, watcher_stack_size);
    return forked_watcher(life, input_writer);
  }
  stack = area;
  return pid;
}

void free_stack(void* stack) { ::munmap(stack, watcher_stack_size); }

#endif

// Closes every descriptor but `a` and `b`.
void close_all_but(int a, int b) {
  const unsigned low = static_cast<unsigned>(std::min(a, b));
  const unsigned high = static_cast<unsigned>(std::max(a, b));
  if (low > 0) ::close_range(0, low - 1, 0);
  if (high > low + 1) ::close_range(low + 1, high - 1, 0);
  ::close_range(high + 1, ~0U, 0);
}

// The watcher, in a forked process: only async-signal-safe calls, as the program may have other
// threads.
[[noreturn]] void watch(int life, int input_writer) {
  sigset_t all;
  sigfillset(&all);
  ::sigprocmask(SIG_SETMASK, &all, nullptr);
  ::setpgid(0, 0);
  close_all_but(life, input_writer);
  char byte;
  const ssize_t got = posix::retry_after_signal(-1, ::recv, life, &byte, 1, 0);
  if (got <= 0) ::kill(0, SIGKILL);
  ::_exit(0);
}

pid_t forked_watcher(int life, int input_writer) {
  const pid_t pid = ::fork();
  if (pid == 0) watch(life, input_writer);
  return pid;
}

#if !defined(PLATFORM_WATCHER_SHARES_MEMORY)

pid_t start_watcher(int life, int input_writer, void*&) {
  return forked_watcher(life, input_writer);
}

void free_stack(void*) {}

#endif

}  // namespace

GroupWatcher::GroupWatcher(int input_writer) {
  int life[2];  // a socket pair, so that a watcher already gone is no SIGPIPE to tell it
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, life) != 0) return;
  const pid_t pid = start_watcher(life[0], input_writer, stack_);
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
  if (stack_) free_stack(stack_);
  stack_ = nullptr;
}

}  // namespace platform
