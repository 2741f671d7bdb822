#pragma once

// Host paths: the two parts of a path (the directory it is in and its name there), and where a
// path that names a printer target leads.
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

// Where a printer target that the user named leads. Its symbolic links are followed one by one,
// under the rules the kernel gives a shell's `>` in a shared sticky directory whatever the
// machine's own settings: a link in a sticky world-writable directory is followed only when it
// is the user's or the directory owner's, and a FIFO or ordinary file there of neither is not
// written. A link of /proc that stands for an open file (/dev/stdout, /dev/fd/N) leads to that
// open file itself, never to a path beside it, so nothing is ever made in /dev or /proc.
struct NamedPath {
  enum class Kind {
    path,        // `path` is where the target is, every link followed; it may not exist yet
    descriptor,  // an open file: this process's descriptor `descriptor`, else reached at `path`
    refused,     // `error` says why: the host's error, or EACCES under the shared-directory rules
  };
  Kind kind = Kind::path;
  std::string path;
  int descriptor = -1;
  int error = 0;
  // refused under the shared-directory rules: why, for the user (`path` is what was refused)
  std::string refusal;
};

// Follows `path` to where a job written to it must go.
NamedPath follow_named_path(const std::string& path);

// The refusal of the FIFO or ordinary file at `path`, in the directory
// `directory`, when the shared-directory rules keep it from being written; empty otherwise.
std::string refusal_of_shared_file(const std::string& directory, const std::string& path);

}  // namespace posix
