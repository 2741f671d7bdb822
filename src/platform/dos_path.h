#pragma once

#include <string>
#include <string_view>

// The host tree seen as drive C:. Every lookup of a DOS path goes through here, so that a name a
// directory scan showed can always be opened again.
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

// Resolves a DOS path without wildcards (absolute or relative to the current directory, "\" and
// "/" both separators, components matched case-insensitively against the DOS names of their
// directory, then against host names). A path that ends in a separator names its directory. The
// printer port's own file is never found.
ResolvedPath resolve_dos_path(std::string_view dos_path);

}  // namespace platform
