#include "io/file_name_check.h"

#include <vector>

#include "io/error_messages.h"
#include "platform/dos_lookup.h"

namespace io {
namespace {

// The longest name of one entry that the host takes.
constexpr std::size_t max_host_name_length = 255;

// Bytes that neither a DOS name nor a host name can hold, and the wildcards, which name no file.
constexpr std::string_view refused_bytes{"*?\0", 3};

// Applies the components of `path` to `components`, as a walk from the directory they name.
// ".." at the root stays there: the lookup, not this check, refuses it.
void walk(const platform::DosPathParts& path, std::vector<std::string>& components) {
  const auto step = [&](const std::string& component) {
    if (platform::is_dot_component(component)) {
      platform::apply_dot_component(components, component);
    } else {
      components.push_back(component);
    }
  };
  for (const std::string& directory : path.directories) step(directory);
  if (!path.last.empty()) step(path.last);
}

}  // namespace

std::string full_dos_path(std::string_view name, std::string_view current_directory) {
  const platform::DosPathParts parts = platform::split_dos_path(name);
  std::vector<std::string> components;
  // Only drive C: exists; any other drive is taken from its root.
  if (parts.drive == 'C' && !parts.absolute) walk(platform::split_dos_path(current_directory), components);
  walk(parts, components);
  std::string full{parts.drive, ':', '\\'};
  for (std::size_t i = 0; i < components.size(); ++i) {
    if (i > 0) full += '\\';
    full += components[i];
  }
  return full;
}

int file_name_error(std::string_view name, std::string_view current_directory) {
  if (name.empty()) return err::bad_file_name_or_number;
  if (name.find_first_of(refused_bytes) != std::string_view::npos) return err::bad_file_name;
  const platform::DosPathParts parts = platform::split_dos_path(name);
  if (parts.last.size() > max_host_name_length) return err::bad_file_name;
  for (const std::string& directory : parts.directories) {
    if (directory.size() > max_host_name_length) return err::bad_file_name;
  }
  if (full_dos_path(name, current_directory).size() > max_full_path_length) return err::bad_file_name;
  return 0;
}

}  // namespace io
