#pragma once

#include <string>
#include <string_view>

// What the drive's lookup of a DOS path found.
namespace platform {

struct ResolvedPath {
  enum class Status {
    found,           // host_path names a shown regular file or directory
    not_found,       // the directory exists but holds no entry of that name
    path_not_found,  // a directory part does not exist, is not a directory, or the drive is not C:
    device,          // the last component names the printer port (LPT1, PRN, any extension)
  };
  Status status = Status::not_found;
  std::string host_path;
  bool is_directory = false;
  // found by a name: the DOS name of the last component; empty for a path that ends in a
  // separator, "." or "..".
  std::string dos_name;
};

}  // namespace platform
