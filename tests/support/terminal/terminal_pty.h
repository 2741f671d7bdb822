#pragma once

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace support {

// A child process whose standard input, output and error are a pseudo-terminal of `columns`
// columns, so that a test can type at it as a person would. The child runs `body` and sends the
// text it returns back through a pipe. Every wait gives up after a deadline, and a child still
// running at the end is killed, so that no test can hang.
class PtyChild {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::seconds deadline{30};

  PtyChild(int columns, const std::function<std::string()>& body) {
    int answer[2];
    if (pipe(answer) != 0) return;
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = 24;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      close(answer[0]);
      std::string text;
      try {
        text = body();
      } catch (...) {
        text = "unexpected exception";
      }
      const ssize_t written = ::write(answer[1], text.data(), text.size());
      _exit(written == static_cast<ssize_t>(text.size()) ? 0 : 1);
    }
    close(answer[1]);
    answer_ = answer[0];
    if (pid_ < 0) close_fd(answer_);
  }

  ~PtyChild() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status_, 0);
    }
    close_fd(master_);
    close_fd(answer_);
  }

  PtyChild(const PtyChild&) = delete;
  PtyChild& operator=(const PtyChild&) = delete;

  bool started() const { return pid_ > 0 && master_ >= 0; }
  pid_t pid() const { return pid_; }
  int master() const { return master_; }
  // Everything the child wrote to the terminal so far.
  const std::string& output() const { return output_; }

  // Reads the terminal until its output holds `text`.
  bool wait_for_output(std::string_view text) {
    const Clock::time_point until = Clock::now() + deadline;
    while (output_.find(text) == std::string::npos) {
      if (!read_some(until)) return false;
    }
    return true;
  }

  // Types `bytes` in one go and waits until the child answers on the screen, at most for
  // `patience`.
  bool type(std::string_view bytes, Clock::duration patience = deadline) {
    const std::size_t seen = output_.size();
    if (::write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
      return false;
    const Clock::time_point until = Clock::now() + patience;
    while (output_.size() == seen) {
      if (!read_some(until)) return false;
    }
    return true;
  }

  // Waits for the text the child sends back and for its end; empty after the deadline.
  std::string answer() {
    const Clock::time_point until = Clock::now() + deadline;
    std::string text;
    while (answer_ >= 0 && Clock::now() < until) {
      pollfd fds[2] = {{answer_, POLLIN, 0}, {master_, POLLIN, 0}};
      if (poll(fds, 2, 100) < 0 && errno != EINTR) break;
      if (fds[1].revents & POLLIN) drain();
      if (fds[0].revents & (POLLIN | POLLHUP)) {
        char buffer[512];
        const ssize_t count = read(answer_, buffer, sizeof buffer);
        if (count <= 0) {
          close_fd(answer_);
        } else {
          text.append(buffer, static_cast<std::size_t>(count));
        }
      }
    }
    drain();
    return text;
  }

  // Waits for the child's end and returns its wait status (-1 after the deadline).
  int wait_exit() {
    const Clock::time_point until = Clock::now() + deadline;
    while (!exited_ && Clock::now() < until) {
      drain();
      const pid_t done = waitpid(pid_, &status_, WNOHANG);
      if (done == pid_) {
        exited_ = true;
      } else {
        poll(nullptr, 0, 10);
      }
    }
    return exited_ ? status_ : -1;
  }

 private:
  // Reads what the terminal has within the deadline; false when nothing more can come.
  bool read_some(Clock::time_point until) {
    while (Clock::now() < until) {
      pollfd fd{master_, POLLIN, 0};
      const int ready = poll(&fd, 1, 100);
      if (ready < 0 && errno != EINTR) return false;
      if (ready > 0) {
        char buffer[4096];
        const ssize_t count = read(master_, buffer, sizeof buffer);
        if (count <= 0) return false;  // the child is gone
        output_.append(buffer, static_cast<std::size_t>(count));
        return true;
      }
    }
    return false;
  }

  void drain() {
    pollfd fd{master_, POLLIN, 0};
    while (master_ >= 0 && poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN)) {
      char buffer[4096];
      const ssize_t count = read(master_, buffer, sizeof buffer);
      if (count <= 0) return;
      output_.append(buffer, static_cast<std::size_t>(count));
    }
  }

  static void close_fd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
  }

  pid_t pid_ = -1;
  int master_ = -1;
  int answer_ = -1;
  int status_ = 0;
  bool exited_ = false;
  std::string output_;
};

}  // namespace support
