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

}  // namespace support
