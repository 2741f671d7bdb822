#pragma once

#include <signal.h>
#include <spawn.h>

namespace platform {

// How the port starts a child that takes the job: in a process group of its own (a new one, or
// `group` when it is not 0), so that stopping it stops every process it started; with the default
// action for SIGPIPE back, as any command started by a shell has; with the signal mask the
// program had before the ending signals were held; `stdin_fd` as its standard input and, unless
// -1, `stdout_fd` as its standard output.
class SpawnSettings {
 public:
  SpawnSettings(int stdin_fd, const sigset_t& mask, int stdout_fd = -1, pid_t group = 0);
  ~SpawnSettings();
  SpawnSettings(const SpawnSettings&) = delete;
  SpawnSettings& operator=(const SpawnSettings&) = delete;

  const posix_spawn_file_actions_t* actions() const { return &actions_; }
  const posix_spawnattr_t* attributes() const { return &attributes_; }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};

}  // namespace platform
