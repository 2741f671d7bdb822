#include "posix/signal_owner.h"

#include <signal.h>

#include <cerrno>

namespace posix {
namespace {

// What the owner does with a signal it handles.
enum class Role : unsigned char { none, ending, stop, resume };

// The asynchronous signals whose default action ends the process. The real-time signals, which
// end it too, are added where the set is made, since their numbers are known only then.
constexpr int fixed_ending_signals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM,
    SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGXCPU, SIGXFSZ,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

constexpr int signal_slots = NSIG;

sigset_t make_ending_set() {
  sigset_t set;
  sigemptyset(&set);
  for (const int number : fixed_ending_signals) sigaddset(&set, number);
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) sigaddset(&set, number);
  return set;
}

const sigset_t ending_set = make_ending_set();

Role role_of(int signal_number) {
  if (signal_number == SIGTSTP) return Role::stop;
  if (signal_number == SIGCONT) return Role::resume;
  if (signal_number > 0 && signal_number < signal_slots &&
      sigismember(&ending_set, signal_number) == 1)
    return Role::ending;
  return Role::none;
}

// The action of each signal before the owner's, while the owner's is installed.
struct sigaction previous[signal_slots];
bool installed[signal_slots];

// The jobs' part: set once, read by the handler.
void (*job_ender)(int) = nullptr;

// The terminal's part: the settings to restore and those of raw mode, read by the handlers.
int terminal_fd = -1;
termios cooked_settings;
termios raw_settings;
volatile sig_atomic_t raw_active = 0;
bool terminal_held = false;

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
  if (job_ender) {
    job_ender(signal_number);  // returns when the run is to go on
    errno = saved_errno;
    return;
  }
  // What the signal did before, done now: it is held until this handler returns.
  sigaction(signal_number, &previous[signal_number], nullptr);
  installed[signal_number] = false;
  raise(signal_number);
  errno = saved_errno;
}

// A stop hands the terminal back cooked; raw mode returns when the process goes on.
void on_stop(int signal_number) {
  const int saved_errno = errno;
  restore_cooked();
  struct sigaction ours;
  sigaction(signal_number, &previous[signal_number], &ours);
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

bool needed(Role role) { return (role == Role::ending && job_ender) || terminal_held; }

// Installs or removes the owner's action of each signal as the jobs and the terminal need it.
// An action is installed and the one before read back in one call, every signal held meanwhile:
// one that turns out to have been ignored gets that back before it can reach the owner's
// handler, and an instance of it that came meanwhile is dropped with it.
void update_actions() {
  sigset_t all, before;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &before);
  for (int number = 1; number < signal_slots; ++number) {
    const Role role = role_of(number);
    if (role == Role::none || needed(role) == installed[number]) continue;
    if (installed[number]) {
      sigaction(number, &previous[number], nullptr);
      installed[number] = false;
      continue;
    }
    struct sigaction action {};
    action.sa_handler = role == Role::stop     ? on_stop
                        : role == Role::resume ? on_continue
                                               : on_ending_signal;
    // The way out runs with every other signal held; a stop leaves them free while stopped.
    if (role == Role::ending) {
      sigfillset(&action.sa_mask);
    } else {
      sigemptyset(&action.sa_mask);
    }
    if (sigaction(number, &action, &previous[number]) != 0) continue;
    if (previous[number].sa_handler == SIG_IGN) {  // an ignored signal ends nothing
      sigaction(number, &previous[number], nullptr);
      continue;
    }
    installed[number] = true;
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace

void ignore_broken_pipes() {
  // The owner alone sets this action, and never back: once is enough for the process.
  static bool ignored = false;
  if (ignored) return;
  ignored = true;
  struct sigaction action {};
  action.sa_handler = SIG_IGN;
  sigemptyset(&action.sa_mask);
  sigaction(SIGPIPE, &action, nullptr);
}

const sigset_t& ending_signal_set() { return ending_set; }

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

}  // namespace posix
