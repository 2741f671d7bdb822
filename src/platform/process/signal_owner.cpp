#include "platform/process/signal_owner.h"

#include <signal.h>

#include <cerrno>
#include <cstddef>
#include <iterator>

namespace platform {
namespace {

// The signals the owner handles, and who needs each one.
struct Owned {
  int number;
  bool ends_jobs;  // SIGINT, SIGTERM, SIGHUP end the printer jobs
  bool ends_run;   // the signal ends the process, so the terminal must be restored first
};
constexpr Owned owned[] = {
    {SIGINT, true, true},   {SIGTERM, true, true},  {SIGHUP, true, true},
    {SIGQUIT, false, true}, {SIGTSTP, false, false}, {SIGCONT, false, false},
};
constexpr std::size_t owned_count = std::size(owned);

// The action of each signal before the owner's, while the owner's is installed.
struct sigaction previous[owned_count];
bool installed[owned_count];

// The jobs' part: set once, read by the handler.
void (*job_ender)(int) = nullptr;

// The terminal's part: the settings to restore and those of raw mode, read by the handlers.
int terminal_fd = -1;
termios cooked_settings;
termios raw_settings;
volatile sig_atomic_t raw_active = 0;
bool terminal_held = false;

std::size_t index_of(int signal_number) {
  std::size_t i = 0;
  while (i < owned_count && owned[i].number != signal_number) ++i;
  return i;
}

void restore_cooked() {
  if (raw_active) tcsetattr(terminal_fd, TCSANOW, &cooked_settings);
}

void make_raw_again() {
  if (raw_active) tcsetattr(terminal_fd, TCSANOW, &raw_settings);
}

// Only async-signal-safe calls: a handler may interrupt any step of the program.
void on_ending_signal(int signal_number) {
  const int saved_errno = errno;
  restore_cooked();
  raw_active = 0;
  const std::size_t i = index_of(signal_number);
  if (job_ender && owned[i].ends_jobs) {
    job_ender(signal_number);  // returns when the run is to go on
    errno = saved_errno;
    return;
  }
  // What the signal did before, done now: it is held until this handler returns.
  sigaction(signal_number, &previous[i], nullptr);
  installed[i] = false;
  raise(signal_number);
  errno = saved_errno;
}

// A stop hands the terminal back cooked; raw mode returns when the process goes on.
void on_stop(int signal_number) {
  const int saved_errno = errno;
  restore_cooked();
  struct sigaction ours;
  sigaction(signal_number, &previous[index_of(signal_number)], &ours);
  raise(signal_number);
  sigset_t stop_only;
  sigemptyset(&stop_only);
  sigaddset(&stop_only, signal_number);
  sigprocmask(SIG_UNBLOCK, &stop_only, nullptr);  // the process stops here until SIGCONT
  sigaction(signal_number, &ours, nullptr);
  // Raw again, also where the stop did not happen (a process group without a shell to resume it
  // ignores it).
  make_raw_again();
  errno = saved_errno;
}

void on_continue(int) {
  const int saved_errno = errno;
  make_raw_again();
  errno = saved_errno;
}

bool needed(const Owned& signal) { return (signal.ends_jobs && job_ender) || terminal_held; }

// Installs or removes the owner's action of each signal as the jobs and the terminal need it.
void update_actions() {
  for (std::size_t i = 0; i < owned_count; ++i) {
    const Owned& signal = owned[i];
    if (needed(signal) == installed[i]) continue;
    if (installed[i]) {
      sigaction(signal.number, &previous[i], nullptr);
      installed[i] = false;
      continue;
    }
    if (sigaction(signal.number, nullptr, &previous[i]) != 0) continue;
    if (previous[i].sa_handler == SIG_IGN) continue;  // an ignored signal ends nothing
    struct sigaction action {};
    action.sa_handler = signal.number == SIGTSTP ? on_stop : signal.number == SIGCONT ? on_continue : on_ending_signal;
    // The way out runs with every other signal held; a stop leaves them free while stopped.
    if (signal.ends_run) {
      sigfillset(&action.sa_mask);
    } else {
      sigemptyset(&action.sa_mask);
    }
    installed[i] = sigaction(signal.number, &action, nullptr) == 0;
  }
}

}  // namespace

void ignore_broken_pipes() {
  struct sigaction action {};
  action.sa_handler = SIG_IGN;
  sigemptyset(&action.sa_mask);
  sigaction(SIGPIPE, &action, nullptr);
}

void end_jobs_with(void (*end_jobs)(int)) {
  if (job_ender) return;
  job_ender = end_jobs;
  update_actions();
}

bool terminal_raw(int fd, const termios& cooked, const termios& raw) {
  terminal_fd = fd;
  cooked_settings = cooked;
  raw_settings = raw;
  terminal_held = true;
  update_actions();
  raw_active = 1;
  if (tcsetattr(fd, TCSANOW, &raw_settings) == 0) return true;
  raw_active = 0;
  terminal_held = false;
  update_actions();
  return false;
}

void terminal_cooked() {
  restore_cooked();
  raw_active = 0;
  terminal_held = false;
  update_actions();
}

void restore_terminal() { restore_cooked(); }

}  // namespace platform
