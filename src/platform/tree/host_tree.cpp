/*
 * Joins a directory and a name, adding a slash unless the directory ends in one.
 */
#include "platform/tree/host_tree.h"

namespace platform {

std::string host_child_path(const std::string& directory, std::string_view name) {
  std::string path = directory;
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

}  // namespace platform
