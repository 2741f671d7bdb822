#include "io/file_name_check.h"

#include <vector>

#include "io/error_messages.h"

namespace io {
namespace {

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_separator(char c) { return c == '\\' || c == '/'; }
bool has_drive(std::string_view name) { return name.size() >= 2 && name[1] == ':' && is_letter(name[0]); }

bool is_refused_byte(unsigned char c) {
  constexpr std::string_view refused = "*?\"+,:;<=>[]|";
  return c < 0x20 || c >= 0x7F || refused.find(static_cast<char>(c)) != std::string_view::npos;
}

// Applies the components of `path` to `parts`, as a walk from the directory they name.
void walk(std::string_view path, std::vector<std::string_view>& parts) {
  while (!path.empty()) {
    std::size_t end = 0;
    while (end < path.size() && !is_separator(path[end])) ++end;
    const std::string_view part = path.substr(0, end);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    path.remove_prefix(end < path.size() ? end + 1 : end);
  }
}

}  // namespace

std::string full_dos_path(std::string_view name, std::string_view current_directory) {
  char drive = 'C';
  if (has_drive(name)) {
    drive = static_cast<char>(name[0] & ~0x20);
    name.remove_prefix(2);
  }
  std::vector<std::string_view> parts;
  // Only drive C: exists; any other drive is taken from its root.
  if (drive == 'C' && (name.empty() || !is_separator(name.front()))) walk(current_directory, parts);
  walk(name, parts);
  std::string full{drive, ':', '\\'};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) full += '\\';
    full += parts[i];
  }
  return full;
}

int file_name_error(std::string_view name, std::string_view current_directory) {
  if (name.empty()) return err::bad_file_name_or_number;
  const std::size_t first_checked = has_drive(name) ? 2 : 0;
  for (std::size_t i = first_checked; i < name.size(); ++i) {
    if (is_refused_byte(static_cast<unsigned char>(name[i]))) return err::bad_file_name;
  }
  if (full_dos_path(name, current_directory).size() > max_full_path_length) return err::bad_file_name;
  return 0;
}

}  // namespace io
