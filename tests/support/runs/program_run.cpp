/*
 * Forks a child with its three standard streams on pipes, then feeds and drains them from one poll
 * loop until both outputs end or the time runs out. The child is reaped only after that loop, so
 * its output is collected before its status. The date is read on both sides of the run because
 * midnight may pass in between.
 */
#include "support/runs/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <stdexcept>

namespace support {

std::string local_time_text(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The formatted text must fit in 63 characters and the terminating zero.
  char text[64];
  std::strftime(text, sizeof text, format, &local);
  return text;
}

std::string today_text() { return local_time_text("%m-%d-%Y"); }

namespace {

void drain(int fd, std::string& into) {
  char buffer[65536];
  const ssize_t n = read(fd, buffer, sizeof buffer);
  if (n > 0) into.append(buffer, static_cast<std::size_t>(n));
}

}  // namespace

ProgramResult run_prnbar(const ProgramRun& run) {
  int in_pipe[2], out_pipe[2], err_pipe[2];
  if (pipe(in_pipe) || pipe(out_pipe) || pipe(err_pipe)) throw std::runtime_error("pipe failed");
  ProgramResult result;
  result.date_before = today_text();

  const pid_t child = fork();
  if (child == 0) {
    dup2(in_pipe[0], 0);
    dup2(out_pipe[1], 1);
    dup2(err_pipe[1], 2);
    // The child must drop its own copy of the input pipe's writing end, or its standard input
    // would never reach its end.
    for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]})
      close(fd);
    if (chdir(run.directory.c_str()) != 0) _exit(126);
    for (const auto& [name, value] : run.environment) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv;
    std::string program = run.program;
    argv.push_back(program.data());
    // execv takes pointers to writable characters, so these copies must last until the call.
    std::vector<std::string> arguments = run.arguments;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(in_pipe[0]);
  close(out_pipe[1]);
  close(err_pipe[1]);

  // Feed the input while collecting the output, so that neither side can block the other.
  signal(SIGPIPE, SIG_IGN);
  std::size_t fed = 0;
  int in_fd = in_pipe[1];
  if (run.input.empty()) {
    close(in_fd);
    in_fd = -1;
  } else {
    // poll promises room for some bytes, not for the whole input; a blocking write could wait on a
    // program that is itself waiting for its output to be read.
    fcntl(in_fd, F_SETFL, O_NONBLOCK);
  }
  bool out_open = true, err_open = true;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(run.timeout_seconds);
  while (out_open || err_open) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      break;
    }
    pollfd fds[3] = {{out_pipe[0], static_cast<short>(out_open ? POLLIN : 0), 0},
                     {err_pipe[0], static_cast<short>(err_open ? POLLIN : 0), 0},
                     {in_fd, POLLOUT, 0}};
    poll(fds, in_fd >= 0 ? 3 : 2, 100);
    if (fds[0].revents) {
      const std::size_t before = result.console.size();
      drain(out_pipe[0], result.console);
      // An event that brought no bytes marks the end of the stream.
      if (result.console.size() == before) out_open = false;
    }
    if (fds[1].revents) {
      const std::size_t before = result.errors.size();
      drain(err_pipe[0], result.errors);
      if (result.errors.size() == before) err_open = false;
    }
    if (in_fd >= 0 && fds[2].revents) {
      const ssize_t n = write(in_fd, run.input.data() + fed, run.input.size() - fed);
      if (n > 0) fed += static_cast<std::size_t>(n);
      // Closing is what gives the program its end of input. A failed write stops the feeding too,
      // as when the program exits without reading everything.
      if (n < 0 || fed == run.input.size()) {
        close(in_fd);
        in_fd = -1;
      }
    }
  }
  if (in_fd >= 0) close(in_fd);
  close(out_pipe[0]);
  close(err_pipe[0]);
  int wait_status = 0;
  waitpid(child, &wait_status, 0);
  // A child ended by a signal, the SIGKILL at the deadline included, gives -1. Status 126 can mean
  // that the directory could not be entered, 127 that the program could not be run.
  result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
  result.date_after = today_text();
  return result;
}

}  // namespace support
