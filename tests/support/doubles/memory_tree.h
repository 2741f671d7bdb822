#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drive/drive.h"
#include "platform/tree/host_tree.h"

namespace support {

// A host tree held in memory, for the drive and everything above it: regular files with their
// bytes, directories, links and entries of other kinds (a FIFO, a socket). A machine is made over
// it (support::TestRun, support::OwnMachine); relative paths are taken from the working directory.
class MemoryTree : public platform::HostTree {
 public:
  explicit MemoryTree(std::string working = "/home/ann/src");
  MemoryTree(const MemoryTree&) = delete;
  MemoryTree& operator=(const MemoryTree&) = delete;

  // The absolute host path of `relative` ("" for the working directory itself).
  std::string host(std::string_view relative) const;

  // Creates a file (replacing any entry there) or a directory, with every directory above it.
  void file(std::string_view relative, std::string_view content = "");
  void directory(std::string_view relative);
  // A FIFO, a socket or a device node: an entry of a kind the drive does not show.
  void special(std::string_view relative);
  // A symbolic link to `target` (relative to the link's directory, or absolute).
  void link(std::string_view relative, std::string_view target);
  // A second name of the file at `existing`: the same file to the host.
  void hard_link(std::string_view relative, std::string_view existing);
  // Removes an entry and everything under it.
  void remove(std::string_view relative);
  void set_mtime(std::string_view relative, std::time_t when);
  void set_read_only(std::string_view relative);
  // The size the status gives, whatever the bytes held.
  void set_size(std::string_view relative, std::uint64_t size);
  // Makes the working directory another one (created if missing); a drive over the tree takes
  // it when it starts afresh (Drive::restart).
  void change_directory(std::string_view relative);
  // Removes the working directory, which the host then cannot name (as above).
  void remove_working_directory();

  // Called with the host path at the start of every open, before the tree answers it.
  std::function<void(const std::string&)> before_open;
  // The paths asked for by status requests and by directory reads, in order.
  std::vector<std::string> status_requests;
  std::vector<std::string> directory_reads;

  std::optional<platform::HostListing> read_directory(const std::string& path) override;
  std::optional<platform::HostStatus> status(const std::string& path) override;
  bool is_link(const std::string& path) override;
  std::string working_directory() override { return working_lost_ ? "" : working_; }
  platform::HostOpening open_for_reading(const std::string& path) override;

 private:
  enum class Kind { regular, directory, other, link };
  struct Node {
    Kind kind = Kind::regular;
    std::string bytes;  // a file's content; a link's target
    std::time_t modified = 0;
    bool read_only = false;
    std::optional<std::uint64_t> size;
    ino_t inode = 0;
    // A directory: how often an entry was made or removed in it, which its status gives as the
    // nanoseconds of its modification time, as a host moves that time on.
    std::int64_t changes = 0;
  };

  static Node node_of(Kind kind, std::string bytes = {});
  std::string absolute(std::string_view relative) const;
  void put(const std::string& path, Node node);
  // Counts a change of the entries of the directory that holds `path`.
  void changed_in_parent_of(const std::string& path);
  // The path of the node that `path` leads to, links followed; nothing when there is none.
  std::optional<std::string> real_path(const std::string& path, int depth) const;
  // The node a path leads to, links followed; null when there is none.
  const Node* follow(const std::string& path) const;
  platform::HostStatus status_of(const Node& node) const;

  std::map<std::string, Node> nodes_;
  std::string working_;
  bool working_lost_ = false;
  ino_t next_inode_ = 1;
};

}  // namespace support
