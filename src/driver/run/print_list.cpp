#include "driver/run/print_list.h"

#include "io/texts/text_operations.h"
#include "platform/drive/dos_path.h"

namespace driver {

FileSpecParts split_filespec(std::string_view FILESPEC) {
  FileSpecParts parts;
  // Any other colon is part of a host name ("log10:00.txt", "dir:x/*.c"), which the lookup
  // takes as a name; split there, the files listed would be opened in another directory.
  const std::size_t drive_length = platform::has_drive_prefix(FILESPEC) ? 2 : 0;
  parts.drive = std::string(FILESPEC.substr(0, drive_length));

  // "/" separates directories on this host as "\" does, so both end the directory part.
  const std::string_view rest = FILESPEC.substr(drive_length);
  const std::size_t last_separator = rest.find_last_of("\\/");
  if (last_separator != std::string_view::npos)
    parts.directory = std::string(rest.substr(0, last_separator + 1));
  return parts;
}

std::string TRIMNAME(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
  return std::string(text);
}

void build_print_list(const DirectoryArrays& entries, std::int16_t entry_count, PrintList& list) {
  list.FILECOUNT = 0;
  for (std::int16_t i = 1; i <= entry_count; ++i) {
    if (entries.attributes[i] & (directory_bit | volume_label_bit)) continue;
    const std::string name = TRIMNAME(entries.names[i]);
    if (name.empty()) continue;
    // Counted up before the store, so slot 0 stays empty; "README" without an extension becomes
    // "README.".
    ++list.FILECOUNT;
    list.PRINTLIST[list.FILECOUNT] = io::join(io::join(name, "."), TRIMNAME(entries.extensions[i]));
  }
}

}  // namespace driver
