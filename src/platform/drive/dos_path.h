#pragma once

#include <string>
#include <string_view>
#include <vector>

// Taking a DOS path apart, and the directories it walks as host path components; shared by the
// drive's lookup and by the file name check, so that the check completes a name to the path the
// lookup will walk.
namespace platform {

struct DosPathParts {
  char drive = 'C';                      // the drive letter, upper-cased; C when none is given
  bool absolute = false;                 // starts with "\" or "/" after the drive
  std::vector<std::string> directories;  // the components before the last separator
  std::string last;                      // after the last separator; empty when it ends in one
  bool has_separator = false;
};

// True when `path` starts with a drive: a letter and a colon at the very start ("C:", "d:").
// Any other colon belongs to a host name ("log10:00.txt").
bool has_drive_prefix(std::string_view path);

DosPathParts split_dos_path(std::string_view path);

// A host directory as its components from the root, as DOS walks it: ".." drops the last one.
struct HostLocation {
  std::vector<std::string> components;
  std::string path() const;
};

// Applies "." or ".." to the directory that `components` name from the root; false for ".." at
// the root, which has no parent.
bool apply_dot_component(std::vector<std::string>& components, std::string_view component);

bool is_dot_component(std::string_view component);

// The components of an absolute host path ("/home/ann" gives home, ann).
HostLocation location_of(std::string_view host_path);

}  // namespace platform
