#pragma once

#include <string>
#include <string_view>

namespace driver {

// A filespec split into the drive part (a drive letter and its colon at the very
// start, as the drive's lookup takes a drive) and the directory part (the rest up to and
// including its last "\" or "/"). Case is kept.
struct FileSpecParts {
  std::string drive;
  std::string directory;
  // The drive part followed by the directory part: what goes in front of a listed name.
  std::string PATHPREFIX() const { return drive + directory; }
};

FileSpecParts split_filespec(std::string_view FILESPEC);

}  // namespace driver
