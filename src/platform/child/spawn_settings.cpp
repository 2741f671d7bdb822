/*
 * Fills the file actions and attributes that a posix_spawn call takes through the two accessors;
 * the object owns both, so it must live until that call returns.
 */
#include "platform/child/spawn_settings.h"

#include <unistd.h>

namespace platform {

SpawnSettings::SpawnSettings(int stdin_fd, const sigset_t& mask, int stdout_fd, pid_t group) {
  posix_spawn_file_actions_init(&actions_);
  posix_spawn_file_actions_adddup2(&actions_, stdin_fd, STDIN_FILENO);
  if (stdout_fd >= 0) posix_spawn_file_actions_adddup2(&actions_, stdout_fd, STDOUT_FILENO);
  posix_spawnattr_init(&attributes_);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes_, &defaults);
  posix_spawnattr_setsigmask(&attributes_, &mask);
  posix_spawnattr_setpgroup(&attributes_, group);
  // posix_spawn ignores the signal sets and group stored above unless the matching flag is set
  // here.
  posix_spawnattr_setflags(&attributes_,
                           POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
}

SpawnSettings::~SpawnSettings() {
  posix_spawnattr_destroy(&attributes_);
  posix_spawn_file_actions_destroy(&actions_);
}

}  // namespace platform
