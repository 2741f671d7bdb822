/*
 * Turns the raw entries of a host directory into a listing that can be searched by DOS name or by
 * host name. An update filters and sorts the entries, gives them DOS names and builds a new
 * listing, whose indexes hold positions in its entry vector. The sort must come first, because the
 * exact search is a binary search over host names.
 */
#include "platform/directory_view.h"

#include <algorithm>

namespace platform {

DirectoryListing::DirectoryListing(std::vector<DirectoryEntry> entries) : entries_(std::move(entries)) {
  by_dos_name_.reserve(entries_.size());
  by_upper_host_name_.reserve(entries_.size());
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    by_dos_name_.emplace(entries_[i].dos_name, i);
    // emplace keeps the first entry for a key, so of Notes and notes the one earlier in the
    // vector, Notes, answers a search that ignores case.
    by_upper_host_name_.emplace(upper_ascii(entries_[i].host_name), i);
  }
}

const DirectoryEntry* DirectoryListing::find(std::string_view component) const {
  std::string_view dos_form = component;
  // "MAKEFILE." is looked up as MAKEFILE; "." and ".." keep their points.
  if (dos_form.size() > 1 && dos_form.back() == '.' && dos_form != "..") dos_form.remove_suffix(1);
  if (const auto it = by_dos_name_.find(upper_ascii(dos_form)); it != by_dos_name_.end()) {
    return &entries_[it->second];
  }
  if (const DirectoryEntry* exact = find_exact_host_name(component)) return exact;
  const auto it = by_upper_host_name_.find(upper_ascii(component));
  return it == by_upper_host_name_.end() ? nullptr : &entries_[it->second];
}

const DirectoryEntry* DirectoryListing::find_exact_host_name(std::string_view name) const {
  const auto it = std::lower_bound(
      entries_.begin(), entries_.end(), name,
      [](const DirectoryEntry& entry, std::string_view key) { return entry.host_name < key; });
  return it != entries_.end() && it->host_name == name ? &*it : nullptr;
}

void DirectoryView::update(std::vector<HostEntry> host_entries) {
  // Anything but a regular file or a directory is not shown: reading it could hang.
  std::erase_if(host_entries, [](const HostEntry& entry) { return entry.kind == HostKind::other; });
  std::sort(host_entries.begin(), host_entries.end(),
            [](const HostEntry& a, const HostEntry& b) { return a.name < b.name; });
  std::vector<std::string> host_names;
  host_names.reserve(host_entries.size());
  // The names are moved out, so from here on host_entries serves for the kinds only; index i means
  // the same entry in all three vectors.
  for (HostEntry& entry : host_entries) host_names.push_back(std::move(entry.name));
  std::vector<std::string> dos_names = names_.name(host_names);
  std::vector<DirectoryEntry> entries;
  entries.reserve(host_entries.size());
  for (std::size_t i = 0; i < host_entries.size(); ++i) {
    // An empty DOS name means that none was assigned, and the entry stays out of the listing.
    if (dos_names[i].empty()) continue;
    entries.push_back({std::move(host_names[i]), std::move(dos_names[i]),
                       host_entries[i].kind == HostKind::directory});
  }
  listing_ = std::make_shared<const DirectoryListing>(std::move(entries));
}

}  // namespace platform
