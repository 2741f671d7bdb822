#include "posix/signal_cleanup.h"

#include <limits.h>
#include <unistd.h>

#include <cstring>
#include <utility>

#include "posix/work_name.h"

namespace posix {
namespace {

constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP};

// The file that an ending signal removes, while `marked` is set.
volatile sig_atomic_t marked = 0;
char marked_path[PATH_MAX];

void remove_marked_file_and_end(int number) {
  if (marked) ::unlink(marked_path);
  // The handler was reset on entry: the signal, raised again, ends the run as it would have.
  ::raise(number);
}

void catch_ending_signals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (const int number : ending_signals) {
    struct sigaction old {};
    if (::sigaction(number, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = remove_marked_file_and_end;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    ::sigaction(number, &action, nullptr);
  }
}

}  // namespace

HeldSignals::HeldSignals() {
  sigset_t held;
  sigemptyset(&held);
  for (const int number : ending_signals) sigaddset(&held, number);
  ::sigprocmask(SIG_BLOCK, &held, &previous_);
}

HeldSignals::~HeldSignals() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }

void remove_on_ending_signal(const std::string& path) {
  catch_ending_signals();
  if (path.size() >= sizeof marked_path) return;  // too long for the host to have made it
  marked = 0;                                     // a handler meanwhile finds no half-copied path
  std::memcpy(marked_path, path.c_str(), path.size() + 1);
  marked = 1;
}

void clear_ending_signal_removal() { marked = 0; }

SignalCleanedWork::SignalCleanedWork(std::string target) : target_(std::move(target)) {
  catch_ending_signals();
}

std::string SignalCleanedWork::work_path(unsigned attempt) {
  return posix::work_path(target_, attempt);
}

}  // namespace posix
