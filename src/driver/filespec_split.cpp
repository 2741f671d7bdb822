#include "driver/filespec_split.h"

namespace driver {

FileSpecParts split_filespec(std::string_view FILESPEC) {
  FileSpecParts parts;
  const std::size_t colon = FILESPEC.find(':');
  const std::size_t drive_length = colon == std::string_view::npos ? 0 : colon + 1;
  parts.drive = std::string(FILESPEC.substr(0, drive_length));

  // "/" separates directories on this host as "\" does, so both end the directory part.
  const std::string_view rest = FILESPEC.substr(drive_length);
  const std::size_t last_separator = rest.find_last_of("\\/");
  if (last_separator != std::string_view::npos)
    parts.directory = std::string(rest.substr(0, last_separator + 1));
  return parts;
}

}  // namespace driver
