/*
 * Runs a shell command with a pipe as its standard input and gives the caller the write end as the
 * job's file. The pipe comes first, since the spawn settings need its read end; the child's id
 * then goes into the HostFile with the write end. A failed pipe or spawn gives a null file and the
 * failure.
 */
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <csignal>

#include "platform/printer_port.h"

extern char** environ;

namespace platform {
namespace {

// The command gets the default action for SIGPIPE back, as any command started by a shell has.
class SpawnSettings {
 public:
  SpawnSettings(int stdin_fd) {
    posix_spawn_file_actions_init(&actions_);
    posix_spawn_file_actions_adddup2(&actions_, stdin_fd, STDIN_FILENO);
    posix_spawnattr_init(&attributes_);
    sigset_t defaults;
    sigemptyset(&defaults);
    // An ignored signal stays ignored across exec, so it must be reset here.
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes_, &defaults);
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnSettings() {
    posix_spawnattr_destroy(&attributes_);
    posix_spawn_file_actions_destroy(&actions_);
  }
  SpawnSettings(const SpawnSettings&) = delete;
  SpawnSettings& operator=(const SpawnSettings&) = delete;

  const posix_spawn_file_actions_t* actions() const { return &actions_; }
  const posix_spawnattr_t* attributes() const { return &attributes_; }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};

}  // namespace

PortOpening open_port_command(const std::string& command) {
  int ends[2];
  // Close-on-exec keeps the write end out of the child, which would otherwise never see its input
  // end.
  if (::pipe2(ends, O_CLOEXEC) != 0) return {nullptr, failure_of_host_error(errno)};
  const SpawnSettings settings(ends[0]);
  std::string shell_name = "sh", option = "-c", text = command;
  char* arguments[] = {shell_name.data(), option.data(), text.data(), nullptr};
  pid_t child = -1;
  const int spawn_error =
      ::posix_spawn(&child, "/bin/sh", settings.actions(), settings.attributes(), arguments, environ);
  ::close(ends[0]);
  // posix_spawn returns its error instead of setting errno.
  if (spawn_error != 0) {
    ::close(ends[1]);
    return {nullptr, failure_of_host_error(spawn_error)};
  }
  return {std::make_unique<HostFile>(ends[1], HostFile::Use::writing, child), FileFailure::none};
}

}  // namespace platform
