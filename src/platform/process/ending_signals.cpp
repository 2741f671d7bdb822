#include "platform/process/ending_signals.h"

#include <limits.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>

#include "platform/process/signal_owner.h"
#include "posix/retry.h"

namespace platform {
namespace {

constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP};

// One open job's cleanup, read by the signal handler: written only while the signals are held.
struct Slot {
  bool used = false;
  pid_t group = -1;
  int socket = -1;
  char path[PATH_MAX] = {};
  bool handed_over = false;  // the job has reached its target: a signal leaves the run to end it
};

// A run has one printer job at a time; a few more slots cost nothing.
Slot slots[4];

sigset_t ending_set() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal_number : ending_signals) sigaddset(&set, signal_number);
  return set;
}

// Called by the signal owner's handler, so only async-signal-safe calls: it may interrupt any
// step of the program.
void end_marked_jobs(int signal_number) {
  // The run finishes by itself the close of a job it has handed over, and goes on with its outcome.
  for (const Slot& slot : slots) {
    if (slot.used && slot.handed_over) return;
  }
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
  ::_exit(128 + signal_number);
}

}  // namespace

void end_jobs_on_signals() { end_jobs_with(end_marked_jobs); }

HeldSignals::HeldSignals() {
  const sigset_t set = ending_set();
  ::pthread_sigmask(SIG_BLOCK, &set, &previous_);
}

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

void SignalCleanup::handed_over() {
  HeldSignals held;
  if (slot() < 0) return;
  slots[slot_] = Slot{};
  slots[slot_].used = true;
  slots[slot_].handed_over = true;
}

void SignalCleanup::clear() {
  if (slot_ < 0) return;
  HeldSignals held;
  slots[slot_] = Slot{};
  slot_ = -1;
}

}  // namespace platform
