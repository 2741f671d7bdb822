/*
 * Moves the whole process into a new directory and back, restarting the drive after each move, so
 * two overlapping trees must end in reverse order.
 */
#include "support/temp_tree.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>

#include "platform/drive/drive.h"

namespace support {
namespace {

std::filesystem::path fresh_directory() {
  char name[] = "/tmp/PBXXXXXX";
  // mkdtemp replaces the six X's in place, hence the writable array.
  if (!mkdtemp(name)) throw std::runtime_error("mkdtemp failed");
  return name;
}

}  // namespace

TempTree::TempTree() : previous_(std::filesystem::current_path()) {
  root_ = fresh_directory();
  std::filesystem::current_path(root_);
  platform::restart_drive();
}

TempTree::~TempTree() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
  platform::restart_drive();
  // A test may have removed the owner's rights on the root, without which remove_all could not
  // empty it; folders below are not repaired.
  std::filesystem::permissions(root_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(root_, ignored);
}

void TempTree::file(std::string_view relative, std::string_view content) {
  // Opening creates no folders, so a missing parent ends in the throw below.
  std::ofstream out(root_ / relative, std::ios::binary);
  out << content;
  if (!out) throw std::runtime_error("cannot write " + std::string(relative));
}

void TempTree::directory(std::string_view relative) { std::filesystem::create_directories(root_ / relative); }

void TempTree::set_mtime(std::string_view relative, time_t when) const {
  const timespec times[2] = {{when, 0}, {when, 0}};
  if (utimensat(AT_FDCWD, host(relative).c_str(), times, 0) != 0) {
    throw std::runtime_error("cannot set the time of " + std::string(relative));
  }
}

}  // namespace support
