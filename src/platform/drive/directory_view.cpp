#include "platform/drive/directory_view.h"

#include <algorithm>
#include <cstdint>

#include "codepage/ascii.h"

namespace platform {

DirectoryContents::DirectoryContents(std::vector<DirectoryEntry> entries,
                                     std::shared_ptr<const DosNameBook> names)
    : entries_(std::move(entries)), names_(std::move(names)) {}

const DirectoryEntry* DirectoryContents::find(std::string_view component) const {
  std::string_view dos_form = component;
  if (dos_form.size() > 1 && dos_form.back() == '.' && dos_form != "..") dos_form.remove_suffix(1);
  const std::string dos_name = codepage::ascii_upper_case(dos_form);
  if (const std::string* host_name = names_->host_name_of(dos_name)) {
    const DirectoryEntry* entry = find_exact_host_name(*host_name);
    if (entry && entry->dos_name == dos_name) return entry;
  }
  if (const DirectoryEntry* exact = find_exact_host_name(component)) return exact;
  // A host name typed in another case: rare, so the entries are walked rather than indexed.
  const std::string upper = codepage::ascii_upper_case(component);
  for (const DirectoryEntry& entry : entries_) {
    if (entry.host_name.size() == upper.size() && codepage::ascii_upper_case(entry.host_name) == upper) return &entry;
  }
  return nullptr;
}

const DirectoryEntry* DirectoryContents::find_exact_host_name(std::string_view name) const {
  const auto it = std::lower_bound(
      entries_.begin(), entries_.end(), name,
      [](const DirectoryEntry& entry, std::string_view key) { return entry.host_name < key; });
  return it != entries_.end() && it->host_name == name ? &*it : nullptr;
}

std::optional<DirectoryStamp> stamp_of(const std::optional<HostStatus>& status) {
  if (!status || status->kind != HostKind::directory) return std::nullopt;
  return DirectoryStamp{status->identity, status->modified, status->modified_nanoseconds};
}

void DirectoryView::update(std::vector<HostEntry> host_entries, std::optional<DirectoryStamp> stamp) {
  stamp_ = stamp;
  // Anything but a regular file or a directory is not shown: reading it could hang.
  std::erase_if(host_entries, [](const HostEntry& entry) { return entry.kind == HostKind::other; });
  // Sorted as indexes, so that the sort moves no names.
  std::vector<std::uint32_t> order(host_entries.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint32_t>(i);
  std::sort(order.begin(), order.end(),
            [&](std::uint32_t a, std::uint32_t b) { return host_entries[a].name < host_entries[b].name; });
  std::vector<std::string> host_names;
  host_names.reserve(host_entries.size());
  for (const std::uint32_t i : order) host_names.push_back(std::move(host_entries[i].name));
  std::vector<std::string> dos_names = names_->name(host_names);
  std::vector<DirectoryEntry> entries;
  entries.reserve(host_entries.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (dos_names[i].empty()) continue;
    entries.push_back({std::move(host_names[i]), std::move(dos_names[i]),
                       host_entries[order[i]].kind == HostKind::directory});
  }
  contents_ = std::make_shared<const DirectoryContents>(std::move(entries), names_);
}

}  // namespace platform
