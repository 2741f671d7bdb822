#include "platform/tree/host_tree.h"

#include "platform/drive/drive.h"
#include "platform/tree/real_host_tree.h"

namespace platform {
namespace {

constinit Replaceable<HostTree> in_force{real_host_tree};

}  // namespace

HostTree& host_tree() { return in_force.current(); }

HostTree* install_host_tree(HostTree* tree) {
  HostTree* previous = in_force.install(tree);
  restart_drive();
  return previous;
}

std::string host_child_path(const std::string& directory, std::string_view name) {
  std::string path = directory;
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

}  // namespace platform
