#include "platform/terminal/host_terminal.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <iterator>

#include "platform/terminal/key_decoder.h"
#include "platform/terminal/redirected_keys.h"
#include "posix/retry.h"

namespace platform {
namespace {

constexpr int input_fd = 0;
constexpr int output_fd = 1;
// How long an ESC waits for the rest of a sequence before it counts as the Esc key alone.
constexpr int sequence_wait_ms = 100;
constexpr long pause_ms = 500;

// The state the signal handlers read: the settings to restore and those of raw mode.
termios cooked_settings;
termios raw_settings;
volatile sig_atomic_t raw_active = 0;

// Signals that end the process and so must leave the terminal as they found it.
constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
struct sigaction previous_actions[std::size(ending_signals)];
bool handled[std::size(ending_signals)];
struct sigaction previous_stop_action;
struct sigaction previous_continue_action;
bool stop_handled = false;
bool continue_handled = false;

void restore_cooked() {
  if (raw_active) tcsetattr(input_fd, TCSANOW, &cooked_settings);
}

// Restores the terminal, then lets the signal do what it did before, normally end the process.
void on_ending_signal(int signal_number) {
  const int saved_errno = errno;
  restore_cooked();
  raw_active = 0;
  for (std::size_t i = 0; i < std::size(ending_signals); ++i) {
    if (ending_signals[i] == signal_number) sigaction(signal_number, &previous_actions[i], nullptr);
  }
  raise(signal_number);
  errno = saved_errno;
}

// A stop (SIGTSTP) hands the terminal back cooked; raw mode returns when the process goes on.
void on_stop(int signal_number) {
  const int saved_errno = errno;
  restore_cooked();
  struct sigaction ours;
  sigaction(signal_number, &previous_stop_action, &ours);
  raise(signal_number);
  sigset_t stop_only;
  sigemptyset(&stop_only);
  sigaddset(&stop_only, signal_number);
  sigprocmask(SIG_UNBLOCK, &stop_only, nullptr);  // the process stops here until SIGCONT
  sigaction(signal_number, &ours, nullptr);
  // Raw again, also where the stop did not happen (a process group without a shell to resume it
  // ignores it).
  if (raw_active) tcsetattr(input_fd, TCSANOW, &raw_settings);
  errno = saved_errno;
}

void on_continue(int) {
  const int saved_errno = errno;
  if (raw_active) tcsetattr(input_fd, TCSANOW, &raw_settings);
  errno = saved_errno;
}

void restore_at_exit() { restore_cooked(); }

void install(int signal_number, void (*handler)(int), struct sigaction& previous, bool& done) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  done = false;
  if (sigaction(signal_number, nullptr, &previous) != 0) return;
  if (previous.sa_handler == SIG_IGN) return;  // an ignored signal ends nothing
  done = sigaction(signal_number, &action, nullptr) == 0;
}

void install_handlers() {
  for (std::size_t i = 0; i < std::size(ending_signals); ++i) {
    install(ending_signals[i], on_ending_signal, previous_actions[i], handled[i]);
  }
  install(SIGTSTP, on_stop, previous_stop_action, stop_handled);
  install(SIGCONT, on_continue, previous_continue_action, continue_handled);
}

void remove_handlers() {
  for (std::size_t i = 0; i < std::size(ending_signals); ++i) {
    if (handled[i]) sigaction(ending_signals[i], &previous_actions[i], nullptr);
    handled[i] = false;
  }
  if (stop_handled) sigaction(SIGTSTP, &previous_stop_action, nullptr);
  if (continue_handled) sigaction(SIGCONT, &previous_continue_action, nullptr);
  stop_handled = continue_handled = false;
}

// One byte from standard input: 0 to 255, or KeyDecoder::end_of_input at its end or on a
// failure (a hung-up terminal). With `short_wait`, KeyDecoder::nothing_yet when no byte comes
// in time.
int read_input_byte(bool short_wait) {
  if (short_wait) {
    pollfd ready{input_fd, POLLIN, 0};
    if (posix::retry_after_signal(-1, ::poll, &ready, 1, sequence_wait_ms) == 0) return KeyDecoder::nothing_yet;
  }
  unsigned char byte;
  const ssize_t count = posix::retry_after_signal(-1, ::read, input_fd, &byte, 1);
  return count == 1 ? byte : KeyDecoder::end_of_input;
}

class HostTerminal final : public Terminal {
 public:
  void write(std::string_view bytes) override {
    while (!bytes.empty()) {
      const ssize_t count = posix::retry_after_signal(-1, ::write, output_fd, bytes.data(), bytes.size());
      if (count <= 0) return;
      bytes.remove_prefix(static_cast<std::size_t>(count));
    }
  }

  bool input_is_terminal() override { return isatty(input_fd) == 1; }
  bool output_is_terminal() override { return isatty(output_fd) == 1; }

  int width() override {
    winsize size{};
    if (isatty(output_fd) == 1 && ioctl(output_fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
      return size.ws_col;
    }
    return default_terminal_width;
  }

  void begin_keyboard() override {
    if (depth_++ > 0 || !input_is_terminal()) return;
    if (tcgetattr(input_fd, &cooked_settings) != 0) return;
    raw_settings = cooked_settings;
    raw_settings.c_iflag &= ~(BRKINT | ICRNL | INLCR | IGNCR | ISTRIP | IXON | PARMRK);
    raw_settings.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw_settings.c_cc[VMIN] = 1;
    raw_settings.c_cc[VTIME] = 0;
    if (!exit_hook_set_) exit_hook_set_ = std::atexit(restore_at_exit) == 0;
    install_handlers();
    raw_active = 1;
    if (tcsetattr(input_fd, TCSANOW, &raw_settings) != 0) {
      raw_active = 0;
      remove_handlers();
    }
  }

  void end_keyboard() override {
    if (depth_ == 0 || --depth_ > 0 || !raw_active) return;
    restore_cooked();
    raw_active = 0;
    remove_handlers();
  }

  Key read_key() override {
    if (input_is_terminal()) return decoder_.next();
    for (;;) {
      if (const std::optional<Key> key = redirected_.feed(read_input_byte(false))) return *key;
    }
  }

  void discard_typeahead() override {
    decoder_.forget_pending();
    if (input_is_terminal()) tcflush(input_fd, TCIFLUSH);
  }

  void short_pause() override {
    // After a signal, the sleep goes on for the rest of the pause that nanosleep left in it.
    timespec pause{0, pause_ms * 1000000L};
    posix::retry_after_signal(-1, ::nanosleep, &pause, &pause);
  }

 private:
  int depth_ = 0;
  bool exit_hook_set_ = false;
  KeyDecoder decoder_{read_input_byte};
  RedirectedKeys redirected_;
};

}  // namespace

Terminal& host_terminal() {
  static HostTerminal terminal;
  return terminal;
}

}  // namespace platform
