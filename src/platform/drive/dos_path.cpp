/*
 * Splits and joins paths as text alone, never asking the host whether anything exists. A caller
 * walks the directories from split_dos_path starting at the root or at a HostLocation from
 * location_of, edits the list through apply_dot_component, and gets a host path back from path().
 */
#include "platform/drive/dos_path.h"

#include "codepage/cp437.h"

namespace platform {
namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

}  // namespace

bool has_drive_prefix(std::string_view path) {
  if (path.size() < 2 || path[1] != ':') return false;
  const char letter = codepage::ascii_upper(path.front());
  return letter >= 'A' && letter <= 'Z';
}

DosPathParts split_dos_path(std::string_view path) {
  DosPathParts parts;
  if (has_drive_prefix(path)) {
    parts.drive = codepage::ascii_upper(path.front());
    path.remove_prefix(2);
  }
  // Tested after the prefix is gone, so "C:\A" is absolute and "C:A" relative.
  parts.absolute = !path.empty() && is_separator(path.front());
  std::string component;
  for (const char c : path) {
    if (is_separator(c)) {
      parts.has_separator = true;
      // Doubled separators add nothing: "\A\\B" gives directories A and last B.
      if (!component.empty()) parts.directories.push_back(std::move(component));
      // A moved-from string has an unspecified value, so it is emptied before reuse.
      component.clear();
    } else {
      component += c;
    }
  }
  parts.last = std::move(component);
  return parts;
}

std::string HostLocation::path() const {
  // Without this the root would come out as an empty string.
  if (components.empty()) return "/";
  std::size_t size = 0;
  for (const std::string& component : components) size += 1 + component.size();
  std::string result;
  result.reserve(size);
  for (const std::string& component : components) {
    result += '/';
    result += component;
  }
  return result;
}

bool is_dot_component(std::string_view component) { return component == "." || component == ".."; }

bool apply_dot_component(std::vector<std::string>& components, std::string_view component) {
  // Any other component also passes unchanged, so callers test is_dot_component first.
  if (component != "..") return true;
  if (components.empty()) return false;
  components.pop_back();
  return true;
}

HostLocation location_of(std::string_view host_path) {
  HostLocation location;
  std::size_t start = 0;
  while (start < host_path.size()) {
    std::size_t end = host_path.find('/', start);
    if (end == std::string_view::npos) end = host_path.size();
    if (end > start) location.components.emplace_back(host_path.substr(start, end - start));
    start = end + 1;
  }
  return location;
}

}  // namespace platform
