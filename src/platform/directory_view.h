#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The DOS view of one host directory: its regular files and subdirectories (links followed) with
// their DOS names. A view is computed once and cached, so that a scan of a large directory and
// the lookups that follow it do not compute the aliases again.
namespace platform {

struct DirectoryEntry {
  std::string host_name;
  std::string dos_name;
  bool is_directory = false;
};

class DirectoryView {
 public:
  explicit DirectoryView(std::vector<DirectoryEntry> entries);

  // Shown entries in byte order of their host names.
  const std::vector<DirectoryEntry>& entries() const { return entries_; }

  // The entry a path component names: its DOS name case-insensitively ("MAKEFILE." names the
  // DOS name MAKEFILE), else a host name equal to it case-insensitively (an exact one first).
  const DirectoryEntry* find(std::string_view component) const;

  // The entry whose host name is exactly `name`.
  const DirectoryEntry* find_exact_host_name(std::string_view name) const;

 private:
  std::vector<DirectoryEntry> entries_;
  std::unordered_map<std::string, std::size_t> by_dos_name_;
  std::unordered_map<std::string, std::size_t> by_upper_host_name_;  // first in byte order
};

enum class ViewFreshness {
  cached,  // a cached view whose directory has not changed since it was read
  fresh,   // read the directory again, whatever is cached
};

// The view of `host_directory` (an absolute host path); null when it is not a readable directory.
std::shared_ptr<const DirectoryView> directory_view(const std::string& host_directory,
                                                    ViewFreshness freshness = ViewFreshness::cached);

// The host path of an entry of `host_directory`.
std::string host_child_path(const std::string& host_directory, std::string_view name);

}  // namespace platform
