#include "platform/terminal/terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "platform/terminal/keys.h"
#include "posix/host_file.h"
#include "posix/retry.h"
#include "posix/signal_owner.h"

namespace platform {
namespace {

constexpr int input_fd = 0;
// How long an ESC waits for the rest of a sequence before it counts as the Esc key alone.
constexpr int sequence_wait_ms = 100;
constexpr long pause_ms = 500;

// One byte from standard input: 0 to 255, or KeyDecoder::end_of_input at its end or on a
// failure (a hung-up terminal). With `short_wait`, KeyDecoder::nothing_yet when no byte comes
// in time.
int read_input_byte(bool short_wait) {
  if (short_wait) {
    pollfd ready{input_fd, POLLIN, 0};
    if (posix::retry_after_signal(-1, ::poll, &ready, 1, sequence_wait_ms) == 0)
      return KeyDecoder::nothing_yet;
  }
  unsigned char byte;
  const ssize_t count = posix::retry_after_signal(-1, ::read, input_fd, &byte, 1);
  return count == 1 ? byte : KeyDecoder::end_of_input;
}

class HostTerminal final : public Terminal {
 public:
  void write(std::string_view bytes) override { posix::write_text(output_fd_, bytes); }

  bool input_is_terminal() override { return isatty(input_fd) == 1; }
  bool output_is_terminal() override { return isatty(output_fd_) == 1; }
  void move_to_standard_error() override { output_fd_ = STDERR_FILENO; }

  int width() override {
    winsize size{};
    if (isatty(output_fd_) == 1 && ioctl(output_fd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
      return size.ws_col;
    }
    return default_terminal_width;
  }

  void begin_keyboard() override {
    if (depth_++ > 0 || !input_is_terminal()) return;
    termios cooked{};
    if (tcgetattr(input_fd, &cooked) != 0) return;
    termios raw = cooked;
    raw.c_iflag &= ~(BRKINT | ICRNL | INLCR | IGNCR | ISTRIP | IXON | PARMRK);
    raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (!exit_hook_set_) exit_hook_set_ = std::atexit(posix::restore_terminal) == 0;
    raw_ = posix::terminal_raw(input_fd, cooked, raw);
  }

  void end_keyboard() override {
    if (depth_ == 0 || --depth_ > 0 || !raw_) return;
    raw_ = false;
    posix::terminal_cooked();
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
  int output_fd_ = STDOUT_FILENO;  // the console's: standard output, or standard error
  int depth_ = 0;
  bool raw_ = false;  // raw mode, which the signal owner undoes on the way out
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
