/*
 * Keeps one host path as the current directory, read from the host at first use and again on
 * reset, and turns it into DOS names on demand. The translation walks down from the root and asks
 * the view of each parent directory for the DOS name of the next component.
 */
#include "platform/current_directory.h"

#include <unistd.h>

#include <climits>
#include <string_view>

#include "platform/directory_view.h"

namespace platform {
namespace {

std::string host_working_directory() {
  std::string buffer(PATH_MAX, '\0');
  if (!getcwd(buffer.data(), buffer.size())) return {};
  // getcwd ends the path with a NUL; without this cut the string would keep its padding up to
  // PATH_MAX.
  buffer.resize(std::char_traits<char>::length(buffer.c_str()));
  return buffer;
}

std::string& current_directory_state() {
  static std::string directory = host_working_directory();
  return directory;
}

}  // namespace

const std::string& current_host_directory() { return current_directory_state(); }

void reset_current_directory() { current_directory_state() = host_working_directory(); }

std::optional<std::string> current_dos_directory() {
  const std::string& host = current_host_directory();
  if (host.empty() || host.front() != '/') return std::nullopt;
  std::string dos_path;
  std::string parent = "/";
  std::size_t start = 1;
  while (start < host.size()) {
    std::size_t end = host.find('/', start);
    if (end == std::string::npos) end = host.size();
    const std::string_view name = std::string_view(host).substr(start, end - start);
    start = end + 1;
    if (name.empty()) continue;
    const auto view = directory_view(parent);
    const DirectoryEntry* entry = view ? view->find_exact_host_name(name) : nullptr;
    if (!entry || !entry->is_directory) return std::nullopt;
    // /home/ann takes two passes, home in / and then ann in /home, and can give HOME\ANN.
    if (!dos_path.empty()) dos_path += '\\';
    dos_path += entry->dos_name;
    parent = host_child_path(parent, name);
  }
  return dos_path;
}

}  // namespace platform
