#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

namespace support {

// A fresh directory /tmp/PBxxxxxx, removed with everything in it when the object goes. The name
// is a valid 8.3 name, so its DOS name is its upper-cased host name. Paths given to the members
// are relative to the directory.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The host path of `relative` ("" for the directory itself).
  std::string host(std::string_view relative) const { return (path_ / relative).string(); }

  // Writes a file with `content`, creating the folders on the way.
  void file(std::string_view relative, std::string_view content = "") const;
  void directory(std::string_view relative) const;
  // Sets the access and modification times of an entry ("" for the directory itself).
  void set_mtime(std::string_view relative, std::time_t when) const;

  std::string read(std::string_view relative) const;
  bool exists(std::string_view relative) const;

 private:
  std::filesystem::path path_;
};

}  // namespace support
