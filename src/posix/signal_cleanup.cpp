#include "posix/signal_cleanup.h"

#include <limits.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <utility>

#include "posix/retry.h"
#include "posix/signal_owner.h"

namespace posix {
namespace {

// What an ending signal does to one open job.
enum class Stage : unsigned char {
  open,         // ends it as failed, and the run
  held_back,    // waits for the job's step to act on it
  handed_over,  // leaves it to its close, which the run finishes
};

// One open job's cleanup, read by the signal handler: written only while the signals are held.
struct Slot {
  bool used = false;
  Stage stage = Stage::open;
  pid_t group = -1;
  int socket = -1;
  char path[PATH_MAX] = {};
};

// A run has one printer job at a time; a few more slots cost nothing.
Slot slots[4];

// Set once a handed-over job's close has ended: nothing is left to undo.
volatile sig_atomic_t job_done = 0;

// Whether a run has started (end_jobs_on_signals), and whether its process ends by the signal
// rather than with 128 + the signal.
bool run_started = false;
volatile sig_atomic_t end_by_the_signal = 0;

// The first ending signal that found something to wait for, and when (CLOCK_MONOTONIC, in
// nanoseconds); the handler writes them, the run reads them.
volatile sig_atomic_t held_signal = 0;
std::atomic<std::int64_t> held_since{0};
static_assert(std::atomic<std::int64_t>::is_always_lock_free,
              "read and written by a signal handler");

std::int64_t monotonic_now() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

bool job_handed_over() {
  if (job_done) return true;
  for (const Slot& slot : slots) {
    if (slot.used && slot.stage == Stage::handed_over) return true;
  }
  return false;
}

bool some_job_holds_back() {
  for (const Slot& slot : slots) {
    if (slot.used && slot.stage == Stage::held_back) return true;
  }
  return false;
}

// Async-signal-safe. The signal with its default action, raised and let through, so that it ends
// the process as it would have had nothing caught it.
void end_by_signal(int signal_number) {
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  ::sigaction(signal_number, &default_action, nullptr);
  ::raise(signal_number);
  sigset_t just_it;
  sigemptyset(&just_it);
  sigaddset(&just_it, signal_number);
  ::pthread_sigmask(SIG_UNBLOCK, &just_it, nullptr);
}

// Async-signal-safe: the handler calls it. A job handed over is left as it is, with what its
// printer has taken; every other open job is ended as failed.
[[noreturn]] void end_run(int signal_number) {
  if (!job_handed_over()) {
    for (Slot& slot : slots) {
      if (!slot.used) continue;
      if (slot.group > 0) {
        ::kill(-slot.group, SIGKILL);
        posix::retry_after_signal(-1, ::waitpid, slot.group, nullptr, 0);
      }
      if (slot.socket >= 0) {
        const linger reset{1, 0};
        ::setsockopt(slot.socket, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        ::close(slot.socket);
      }
      if (slot.path[0] != '\0') ::unlink(slot.path);
    }
  }
  restore_terminal();
  if (end_by_the_signal) end_by_signal(signal_number);
  ::_exit(128 + signal_number);
}

// Called by the signal owner's handler, so only async-signal-safe calls: it may interrupt any
// step of the program.
void end_marked_jobs(int signal_number) {
  if (held_signal == 0 && (job_handed_over() || some_job_holds_back())) {
    held_since.store(monotonic_now());
    held_signal = signal_number;
    return;  // the run goes on, and acts on it
  }
  end_run(signal_number);
}

}  // namespace

void end_jobs_on_signals(SignalEnd end) {
  {
    HeldSignals held;
    job_done = 0;
    held_signal = 0;
    end_by_the_signal = end == SignalEnd::by_signal;
    run_started = true;
  }
  end_jobs_with(end_marked_jobs);
}

bool jobs_end_on_signals() { return run_started; }

int held_back_signal() { return held_signal; }

bool held_back_signal_overdue() {
  if (held_signal == 0) return false;
  return monotonic_now() - held_since.load() >=
         std::chrono::nanoseconds(ending_signal_grace).count();
}

int take_held_back_signal() {
  HeldSignals held;
  const int signal_number = held_signal;
  held_signal = 0;
  return signal_number;
}

void end_run_for_signal(int signal_number) {
  HeldSignals held;  // no handler comes in between
  end_run(signal_number);
}

void job_delivered() { job_done = 1; }

HeldSignals::HeldSignals() { ::pthread_sigmask(SIG_BLOCK, &ending_signal_set(), &previous_); }

HeldSignals::~HeldSignals() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

int SignalCleanup::slot() {
  if (slot_ < 0) {
    for (std::size_t i = 0; i < std::size(slots); ++i) {
      if (slots[i].used) continue;
      slots[i] = Slot{};
      slots[i].used = true;
      slot_ = static_cast<int>(i);
      break;
    }
  }
  return slot_;
}

void SignalCleanup::stop_group(pid_t group) {
  HeldSignals held;
  if (slot() >= 0) slots[slot_].group = group;
}

void SignalCleanup::reset_socket(int fd) {
  HeldSignals held;
  if (slot() >= 0) slots[slot_].socket = fd;
}

void SignalCleanup::remove_file(const std::string& path) {
  HeldSignals held;
  if (slot() < 0 || path.size() >= sizeof slots[slot_].path) return;
  std::memcpy(slots[slot_].path, path.c_str(), path.size() + 1);
}

void SignalCleanup::hold_back() {
  HeldSignals held;
  if (slot() >= 0) slots[slot_].stage = Stage::held_back;
}

void SignalCleanup::handed_over() {
  HeldSignals held;
  if (slot() < 0) return;
  slots[slot_] = Slot{};
  slots[slot_].used = true;
  slots[slot_].stage = Stage::handed_over;
}

void SignalCleanup::clear() {
  if (slot_ < 0) return;
  HeldSignals held;
  if (slots[slot_].stage == Stage::handed_over) job_done = 1;
  slots[slot_] = Slot{};
  slot_ = -1;
}

}  // namespace posix
