#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "posix/work_name.h"

namespace support {

// The id of a process that has ended: a child that exits at once, waited for.
inline long gone_process() {
  const pid_t child = ::fork();
  if (child == 0) _exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// The work name (without directory) that the process `pid` of this host makes beside `target`.
inline std::string work_name_of(long pid, const std::string& target) {
  std::string name = std::filesystem::path(posix::work_path(target, 0)).filename().string();
  const std::string own = "~" + std::to_string(::getpid()) + ".";
  return name.replace(name.find(own), own.size(), "~" + std::to_string(pid) + ".");
}

}  // namespace support
