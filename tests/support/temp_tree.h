#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

namespace support {

// A fresh directory /tmp/PBxxxxxx that is the current directory (host and drive C:) while the
// object lives; the previous one is restored and the tree removed afterwards. The name is a
// valid 8.3 name, so its DOS name is its upper-cased host name.
class TempTree {
 public:
  TempTree();
  ~TempTree();
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::string host(std::string_view relative) const { return (root_ / relative).string(); }

  void file(std::string_view relative, std::string_view content = "");
  void directory(std::string_view relative);
  // Sets the access and modification times of an entry ("" for the tree itself).
  void set_mtime(std::string_view relative, time_t when) const;

 private:
  std::filesystem::path root_;
  std::filesystem::path previous_;
};

// A fresh directory /tmp/PBxxxxxx for files a test reads back (a printer port's output), removed
// afterwards; the current directory stays as it is.
class TempDirectory {
 public:
  TempDirectory();
  ~TempDirectory();
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  std::string host(std::string_view relative) const { return (root_ / relative).string(); }

 private:
  std::filesystem::path root_;
};

// Sets an environment variable for the object's life (unset when `value` is null).
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::string old_value_;
  bool had_value_ = false;
};

}  // namespace support
