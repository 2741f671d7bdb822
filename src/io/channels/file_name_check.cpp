#include "io/channels/file_name_check.h"

#include "io/numbered_error.h"
#include "platform/drive/dos_path.h"

namespace io {
namespace {

// The longest name of one entry that the host takes.
constexpr std::size_t max_host_name_length = 255;

// Bytes that neither a DOS name nor a host name can hold, and the wildcards, which name no file.
constexpr std::string_view refused_bytes{"*?\0", 3};

}  // namespace

int file_name_error(std::string_view name) {
  if (name.empty()) return err::bad_file_name_or_number;
  if (name.find_first_of(refused_bytes) != std::string_view::npos) return err::bad_file_name;
  const platform::DosPathParts parts = platform::split_dos_path(name);
  if (parts.last.size() > max_host_name_length) return err::bad_file_name;
  for (const std::string& directory : parts.directories) {
    if (directory.size() > max_host_name_length) return err::bad_file_name;
  }
  return 0;
}

}  // namespace io
