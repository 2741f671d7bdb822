/*
 * Holds a host file tree in one sorted map from absolute, normalised path to node, and answers
 * host requests from it. The setup calls turn their path into a key with absolute() and take it
 * literally, following no links; put() creates missing parents, stores the node and counts a
 * change in the parent directory. Requests about a path instead go through real_path(), which
 * follows links component by component, and status_of() turns the node reached into a status.
 */
#include "support/doubles/memory_tree.h"

#include <sys/mman.h>
#include <unistd.h>

#include <stdexcept>

namespace support {
namespace {

constexpr dev_t memory_device = 0x4D54;
constexpr std::time_t default_time = 1'600'000'000;  // 2020-09-13

std::string parent_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string joined(const std::string& directory, std::string_view name) {
  return directory == "/" ? "/" + std::string(name) : directory + "/" + std::string(name);
}

// Drops empty, "." and ".." components, as the host would walk them.
std::string normal(std::string_view path) {
  // Splits at slashes and keeps a stack of names: "/a/./b//../c" becomes "/a/c", and ".." at the
  // root has nothing to pop.
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.emplace_back(part);
    }
    start = end + 1;
  }
  std::string result;
  for (const std::string& part : parts) result += "/" + part;
  return result.empty() ? "/" : result;
}

}  // namespace

MemoryTree::Node MemoryTree::node_of(Kind kind, std::string bytes) {
  Node node;
  node.kind = kind;
  node.bytes = std::move(bytes);
  return node;
}

MemoryTree::MemoryTree(std::string working) : working_(normal(working)) {
  nodes_["/"] = node_of(Kind::directory);
  nodes_["/"].inode = next_inode_++;
  nodes_["/"].modified = default_time;
  directory("");
}

std::string MemoryTree::absolute(std::string_view relative) const {
  if (!relative.empty() && relative.front() == '/') return normal(relative);
  return normal(working_ + "/" + std::string(relative));
}

std::string MemoryTree::host(std::string_view relative) const { return absolute(relative); }

void MemoryTree::put(const std::string& path, Node node) {
  if (path != "/") {
    const std::string parent = parent_of(path);
    if (!nodes_.contains(parent)) put(parent, node_of(Kind::directory));
  }
  node.inode = next_inode_++;
  if (node.modified == 0) node.modified = default_time;
  nodes_[path] = std::move(node);
  changed_in_parent_of(path);
}

void MemoryTree::changed_in_parent_of(const std::string& path) {
  if (path == "/") return;
  const auto parent = nodes_.find(parent_of(path));
  if (parent != nodes_.end()) ++parent->second.changes;
}

void MemoryTree::file(std::string_view relative, std::string_view content) {
  // Takes away a directory's contents too, which put() alone would leave behind below a regular
  // file. Replacing an entry thus counts two changes in its parent, while creating one counts one.
  remove(relative);
  put(absolute(relative), node_of(Kind::regular, std::string(content)));
}

void MemoryTree::directory(std::string_view relative) {
  const std::string path = absolute(relative);
  if (!nodes_.contains(path)) put(path, node_of(Kind::directory));
}

void MemoryTree::special(std::string_view relative) {
  put(absolute(relative), node_of(Kind::other));
}

void MemoryTree::link(std::string_view relative, std::string_view target) {
  put(absolute(relative), node_of(Kind::link, std::string(target)));
}

void MemoryTree::hard_link(std::string_view relative, std::string_view existing) {
  // The node is copied, inode included, so both names report the same identity. A later set_mtime
  // or set_size on one name does not reach the other.
  nodes_[absolute(relative)] = nodes_.at(absolute(existing));
  changed_in_parent_of(absolute(relative));
}

void MemoryTree::remove(std::string_view relative) {
  const std::string path = absolute(relative);
  if (nodes_.erase(path) != 0) changed_in_parent_of(path);
  // The trailing slash spares siblings: removing /a drops /a/b but keeps /ab. Keys sharing a
  // prefix are neighbours in the sorted map, so the loop can stop at the first mismatch.
  const std::string below = path == "/" ? "/" : path + "/";
  for (auto it = nodes_.lower_bound(below); it != nodes_.end() && it->first.starts_with(below);) {
    it = nodes_.erase(it);
  }
}

void MemoryTree::set_mtime(std::string_view relative, std::time_t when) {
  // at() throws std::out_of_range when the path has no entry, here and in the two setters below.
  nodes_.at(absolute(relative)).modified = when;
}

void MemoryTree::set_read_only(std::string_view relative) {
  nodes_.at(absolute(relative)).read_only = true;
}

void MemoryTree::set_size(std::string_view relative, std::uint64_t size) {
  nodes_.at(absolute(relative)).size = size;
}

void MemoryTree::change_directory(std::string_view relative) {
  const std::string path = absolute(relative);
  directory(path);
  working_ = path;
}

void MemoryTree::remove_working_directory() {
  remove(working_);
  working_lost_ = true;
}

std::optional<std::string> MemoryTree::real_path(const std::string& path, int depth) const {
  // The depth counts links followed inside one another, not path components: a chain of eight
  // links still resolves, a ninth gives nothing, and so does a link to itself.
  if (depth > 8) return std::nullopt;  // a loop of links
  std::string at = "/";
  for (const std::string& part : platform::location_of(normal(path)).components) {
    const Node* directory = at == "/" ? &nodes_.at("/") : &nodes_.at(at);
    if (directory->kind != Kind::directory) return std::nullopt;
    std::string next = joined(at, part);
    const auto it = nodes_.find(next);
    if (it == nodes_.end()) return std::nullopt;
    if (it->second.kind == Kind::link) {
      // A relative target starts from the directory holding the link: with /a a link to "b", the
      // path /a/c resolves /b first and then looks up /b/c.
      const std::string& target = it->second.bytes;
      const std::optional<std::string> real =
          real_path(target.front() == '/' ? target : joined(at, target), depth + 1);
      if (!real) return std::nullopt;
      next = *real;
    }
    at = std::move(next);
  }
  return at;
}

bool MemoryTree::is_link(const std::string& path) {
  // Links are followed in the directory part only; the last component is looked up as it stands,
  // since following it would hide the link itself.
  const std::string full = normal(path);
  if (full == "/") return false;
  const std::size_t slash = full.rfind('/');
  const std::optional<std::string> directory =
      real_path(slash == 0 ? "/" : full.substr(0, slash), 0);
  if (!directory) return false;
  const auto it = nodes_.find(joined(*directory, full.substr(slash + 1)));
  return it != nodes_.end() && it->second.kind == Kind::link;
}

const MemoryTree::Node* MemoryTree::follow(const std::string& path) const {
  const std::optional<std::string> real = real_path(path, 0);
  return real ? &nodes_.at(*real) : nullptr;
}

platform::HostStatus MemoryTree::status_of(const Node& node) const {
  platform::HostStatus status;
  status.kind = node.kind == Kind::regular     ? platform::HostKind::regular
                : node.kind == Kind::directory ? platform::HostKind::directory
                                               : platform::HostKind::other;
  status.owner_writable = !node.read_only;
  status.modified = node.modified;
  status.modified_nanoseconds = node.changes;
  status.size = node.size ? *node.size : node.bytes.size();
  status.identity = {memory_device, node.inode};
  return status;
}

std::optional<platform::HostListing> MemoryTree::read_directory(const std::string& path) {
  directory_reads.push_back(path);
  const std::optional<std::string> real = real_path(path, 0);
  if (!real || nodes_.at(*real).kind != Kind::directory) return std::nullopt;
  const std::string& at = *real;
  platform::HostListing entries;
  entries.set_directory_status(status_of(nodes_.at(at)));
  const std::string below = at == "/" ? "/" : at + "/";
  for (auto it = nodes_.lower_bound(below); it != nodes_.end() && it->first.starts_with(below);
       ++it) {
    const std::string name = it->first.substr(below.size());
    // The range also holds deeper keys: listing /a keeps /a/b and skips /a/b/c. The name is empty
    // only for the root, whose own key matches the prefix "/".
    if (name.empty() || name.find('/') != std::string::npos) continue;
    const Node* target = follow(joined(at, name));
    // An entry shows the kind its links lead to; one that leads nowhere is listed as other.
    entries.add(name, target ? status_of(*target).kind : platform::HostKind::other);
  }
  return entries;
}

std::optional<platform::HostStatus> MemoryTree::status(const std::string& path) {
  status_requests.push_back(path);
  const Node* node = follow(path);
  if (!node) return std::nullopt;
  return status_of(*node);
}

platform::HostOpening MemoryTree::open_for_reading(const std::string& path) {
  // The hook runs before the lookup, so a change it makes to the tree shows in this open.
  if (before_open) before_open(path);
  platform::HostOpening opening;
  const Node* node = follow(path);
  if (!node) {
    opening.failure = platform::FileFailure::not_found;
    return opening;
  }
  // The bytes go into an anonymous host file, so the real file machinery reads them.
  opening.fd = memfd_create("memory-tree", MFD_CLOEXEC);
  if (opening.fd < 0) throw std::runtime_error("memfd_create failed");
  // Anything but a regular file opens as empty. A size given by set_size changes only the status,
  // so the bytes read can be fewer or more than it says.
  const std::string& bytes = node->kind == Kind::regular ? node->bytes : std::string();
  // Writing leaves the offset at the end, so it goes back to zero for the reader to start at the
  // first byte.
  if (write(opening.fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
      lseek(opening.fd, 0, SEEK_SET) != 0) {
    throw std::runtime_error("cannot fill a memory file");
  }
  opening.status = status_of(*node);
  return opening;
}

}  // namespace support
