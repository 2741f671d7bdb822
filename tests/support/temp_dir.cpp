/*
 * Makes a uniquely named directory under /tmp and resolves the paths given to the other methods
 * against it. The destructor ignores errors, while creating the directory, writing a file and
 * setting times throw when they fail.
 */
#include "support/temp_dir.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace support {

TempDir::TempDir() {
  // mkdtemp replaces the six X's in place, so the name has to be a writable array.
  char name[] = "/tmp/PBXXXXXX";
  if (!mkdtemp(name)) throw std::runtime_error("mkdtemp failed");
  path_ = name;
}

TempDir::~TempDir() {
  // A test may have taken the rights away from the directory itself.
  std::error_code ignored;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void TempDir::file(std::string_view relative, std::string_view content) const {
  // `relative` must not start with a slash, since joining an absolute path would discard path_.
  const std::filesystem::path file = path_ / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << content;
  if (!out) throw std::runtime_error("cannot write " + std::string(relative));
}

void TempDir::directory(std::string_view relative) const {
  std::filesystem::create_directories(path_ / relative);
}

void TempDir::set_mtime(std::string_view relative, std::time_t when) const {
  const timespec times[2] = {{when, 0}, {when, 0}};
  if (utimensat(AT_FDCWD, host(relative).c_str(), times, 0) != 0) {
    throw std::runtime_error("cannot set the time of " + std::string(relative));
  }
}

// A missing file reads as an empty string; exists() tells it from an empty one.
std::string TempDir::read(std::string_view relative) const {
  std::ifstream in(path_ / relative, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

bool TempDir::exists(std::string_view relative) const {
  return std::filesystem::exists(path_ / relative);
}

}  // namespace support
