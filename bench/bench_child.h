#pragma once

// Running a program as a child of a benchmark: its wall clock time and peak resident set.

#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench_samples.h"

namespace bench {

// What one run of a child gave.
struct ChildRun {
  double seconds = 0;
  double cpu_seconds = 0;  // user and system time of the child and the children it waited for
  long peak_kib = 0;       // peak resident set of the child
  int status = -1;         // exit status; -1 when it did not exit normally
};

// Runs `argv` in `directory` with standard input from /dev/null, standard output to
// `output_path` (opened by the benchmark itself, a relative path from its own directory) and
// `environment` (NAME=VALUE, or NAME alone to remove it) changed.
inline ChildRun run_child(const std::vector<std::string>& argv, const std::string& directory,
                          const std::string& output_path,
                          const std::vector<std::string>& environment = {}) {
  // The output is opened, and emptied, before the clock starts, as a shell's redirection would
  // be: emptying a file that the run before filled took ext4 up to 0.2 ms, which is no part of
  // what the child does, and only the cases whose output is a file paid it.
  const int out = ::open(output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    for (const std::string& setting : environment) {
      const std::size_t equals = setting.find('=');
      if (equals == std::string::npos) {
        ::unsetenv(setting.c_str());
      } else {
        ::setenv(setting.substr(0, equals).c_str(), setting.c_str() + equals + 1, 1);
      }
    }
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const int in = ::open("/dev/null", O_RDONLY);
    if (in < 0 || out < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 ||
        ::chdir(directory.c_str()) != 0) {
      ::_exit(126);
    }
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  if (out >= 0) ::close(out);
  ChildRun run;
  int status = 0;
  rusage usage{};
  if (child < 0 || ::wait4(child, &status, 0, &usage) != child) return run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                    static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  run.peak_kib = usage.ru_maxrss;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace bench
