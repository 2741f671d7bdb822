#include "platform/drive/directory_view.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "codepage/cp437.h"

namespace platform {

namespace {

// A hash of `name` that case does not change: each byte with its 20h bit set, so that a letter
// and its capital hash alike (as do a few other pairs, which only share a hash), 8 bytes a step.
std::uint64_t folded_hash(std::string_view name) {
  constexpr std::uint64_t lower_bits = 0x2020202020202020u;
  constexpr std::uint64_t odd = 0x9E3779B97F4A7C15u;
  const auto word_at = [&](std::size_t at) {
    std::uint64_t word;
    std::memcpy(&word, name.data() + at, sizeof word);
    return word | lower_bits;
  };
  std::uint64_t hash = name.size();
  if (name.size() >= 8) {
    std::size_t at = 0;
    for (; at + 8 < name.size(); at += 8) {
      hash = (hash ^ word_at(at)) * odd;
      hash ^= hash >> 29;
    }
    hash =
        (hash ^ word_at(name.size() - 8)) * odd;  // the last 8 bytes, overlapping the step before
  } else if (name.size() >= 4) {
    // 4 to 7 bytes: the first 4 and the last 4, which overlap where there are fewer than 8.
    std::uint32_t first;
    std::uint32_t last;
    std::memcpy(&first, name.data(), sizeof first);
    std::memcpy(&last, name.data() + name.size() - sizeof last, sizeof last);
    hash = (hash ^ ((std::uint64_t{last} << 32 | first) | lower_bits)) * odd;
  } else if (!name.empty()) {
    // 1 to 3 bytes: the first, the middle and the last, which are all of them.
    const auto byte = [&](std::size_t at) {
      return std::uint64_t{static_cast<unsigned char>(name[at])};
    };
    const std::uint64_t bytes = byte(0) | byte(name.size() / 2) << 8 | byte(name.size() - 1) << 16;
    hash = (hash ^ (bytes | lower_bits)) * odd;
  }
  // Every bit of the product reaches the low bits, from which a slot is taken.
  hash ^= hash >> 33;
  hash *= 0xFF51AFD7ED558CCDu;
  return hash ^ (hash >> 33);
}

bool equal_but_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (codepage::ascii_upper(a[i]) != codepage::ascii_upper(b[i])) return false;
  }
  return true;
}

}  // namespace

DirectoryContents::DirectoryContents(HostListing shown, std::shared_ptr<DosNameBook> names)
    : shown_(std::move(shown)), names_(std::move(names)) {
  std::size_t slots = 16;
  while (slots < 2 * shown_.size()) slots *= 2;
  by_name_.assign(slots, empty_slot);
  tags_.resize(shown_.size());
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    const std::uint64_t hash = folded_hash(shown_[i].name);
    tags_[i] = tag_of(hash);
    std::size_t slot = first_slot(hash);
    while (by_name_[slot] != empty_slot) slot = (slot + 1) & (slots - 1);
    by_name_[slot] = static_cast<std::uint32_t>(i);
  }
}

std::size_t DirectoryContents::first_slot(std::uint64_t hash) const {
  return static_cast<std::size_t>(hash) & (by_name_.size() - 1);
}

std::uint32_t DirectoryContents::tag_of(std::uint64_t hash) {
  return static_cast<std::uint32_t>(hash >> 32);
}

const std::vector<DirectoryEntry>& DirectoryContents::entries() const {
  if (!all_named_) name_all();
  return entries_;
}

void DirectoryContents::name_all() const {
  // Sorted as indexes, so that the sort moves no names.
  std::vector<std::uint32_t> order(shown_.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint32_t>(i);
  std::sort(order.begin(), order.end(),
            [&](std::uint32_t a, std::uint32_t b) { return shown_[a].name < shown_[b].name; });
  std::vector<std::string> host_names;
  host_names.reserve(shown_.size());
  for (const std::uint32_t i : order) host_names.emplace_back(shown_[i].name);
  std::vector<std::string> dos_names = names_->name(host_names);
  entries_.reserve(shown_.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (dos_names[i].empty()) continue;
    entries_.push_back({std::move(host_names[i]), std::move(dos_names[i]),
                        shown_[order[i]].kind == HostKind::directory});
  }
  all_named_ = true;
}

const DirectoryEntry* DirectoryContents::find(std::string_view component) const {
  std::string_view dos_form = component;
  if (dos_form.size() > 1 && dos_form.back() == '.' && dos_form != "..") dos_form.remove_suffix(1);
  const std::string dos_name = codepage::ascii_upper_case(dos_form);
  if (const std::string* host_name = names_->host_name_of(dos_name)) {
    const DirectoryEntry* entry = find_exact_host_name(*host_name);
    if (entry && entry->dos_name == dos_name) return entry;
  }
  // The book may not know the name before the whole directory is named.
  if (!all_named_) {
    name_all();
    return find(component);
  }
  if (const DirectoryEntry* exact = find_exact_host_name(component)) return exact;
  // A host name typed in another case: rare, so the entries are walked rather than indexed.
  const std::string upper = codepage::ascii_upper_case(component);
  for (const DirectoryEntry& entry : entries_) {
    if (entry.host_name.size() == upper.size() &&
        codepage::ascii_upper_case(entry.host_name) == upper)
      return &entry;
  }
  return nullptr;
}

const DirectoryEntry* DirectoryContents::find_exact_host_name(std::string_view name) const {
  if (all_named_) {
    const auto it = std::lower_bound(
        entries_.begin(), entries_.end(), name,
        [](const DirectoryEntry& entry, std::string_view key) { return entry.host_name < key; });
    return it != entries_.end() && it->host_name == name ? &*it : nullptr;
  }
  std::optional<std::uint32_t> exact;
  bool twins = false;
  const std::uint64_t hash = folded_hash(name);
  const std::uint32_t tag = tag_of(hash);
  for (std::size_t slot = first_slot(hash); by_name_[slot] != empty_slot;
       slot = (slot + 1) & (by_name_.size() - 1)) {
    const std::uint32_t index = by_name_[slot];
    if (tags_[index] != tag) continue;  // neither the name nor a case twin of it
    const std::string_view candidate = shown_[index].name;
    if (candidate == name) {
      exact = index;
    } else if (equal_but_case(candidate, name)) {
      twins = true;
    }
  }
  if (!exact) return nullptr;
  if (alone_.empty()) alone_.resize(shown_.size(), nullptr);
  if (const DirectoryEntry* named = alone_[*exact]) return named;
  const HostEntry shown = shown_[*exact];
  std::string host_name(shown.name);
  std::optional<std::string> dos_name = names_->name_alone(host_name, !twins);
  if (!dos_name) {
    name_all();
    return find_exact_host_name(name);
  }
  named_alone_.push_back(
      {std::move(host_name), std::move(*dos_name), shown.kind == HostKind::directory});
  alone_[*exact] = &named_alone_.back();
  return &named_alone_.back();
}

std::optional<DirectoryStamp> stamp_of(const std::optional<HostStatus>& status) {
  if (!status || status->kind != HostKind::directory) return std::nullopt;
  return DirectoryStamp{status->identity, status->modified, status->modified_nanoseconds};
}

void DirectoryView::update(HostListing host_entries, std::optional<DirectoryStamp> stamp) {
  stamp_ = stamp;
  // Anything but a regular file or a directory is not shown: reading it could hang.
  host_entries.erase_if([](const HostEntry& entry) { return entry.kind == HostKind::other; });
  contents_ = std::make_shared<const DirectoryContents>(std::move(host_entries), names_);
}

}  // namespace platform
