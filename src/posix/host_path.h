#pragma once

// The two parts of a host path: the directory it is in and its name there.
#include <string>
#include <string_view>

namespace posix {

// Everything up to and with the last slash of `path`; empty for a bare name.
constexpr std::string_view directory_part(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

// Everything after the last slash of `path`; all of it for a bare name.
constexpr std::string_view name_part(std::string_view path) {
  return path.substr(directory_part(path).size());
}

// The directory that holds `path` as a path of its own: "." for a bare name, "/" for a name at
// the root, else the directory part without its slash.
inline std::string directory_of(std::string_view path) {
  const std::string_view part = directory_part(path);
  if (part.empty()) return ".";
  return std::string(part.size() == 1 ? part : part.substr(0, part.size() - 1));
}

}  // namespace posix
