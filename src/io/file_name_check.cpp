#include "io/file_name_check.h"

#include <vector>

#include "io/error_messages.h"
#include "platform/dos_lookup.h"

namespace io {
namespace {

bool is_refused_byte(unsigned char c) {
  constexpr std::string_view refused = "*?\"+,:;<=>[]|";
  return c < 0x20 || c >= 0x7F || refused.find(static_cast<char>(c)) != std::string_view::npos;
}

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
  // The colon of a drive prefix is the only one allowed; the drive byte is checked like the rest.
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (i == 1 && platform::has_drive_prefix(name)) continue;
    if (is_refused_byte(static_cast<unsigned char>(name[i]))) return err::bad_file_name;
  }
  if (full_dos_path(name, current_directory).size() > max_full_path_length) return err::bad_file_name;
  return 0;
}

}  // namespace io
