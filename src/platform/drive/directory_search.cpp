#include "platform/drive/directory_search.h"

#include "platform/drive/drive.h"
#include "platform/entries/dos_names.h"
#include "platform/entries/dos_wildcards.h"
#include "platform/errors/error_numbers.h"
#include "posix/host_path.h"

namespace platform {

FindStep DirectorySearch::find_first(std::string_view search, std::uint8_t mask) {
  FindStep step;
  const DosPathParts parts = split_dos_path(search);
  const std::string& last = parts.last;
  const bool wildcards = has_wildcards(last);
  const bool one_name =
      !wildcards && !last.empty() && !is_dot_component(last) && !is_device_name(last);
  std::optional<HostLocation> location = drive_.walk(parts);
  // A name is looked up as an open looks it up; a wildcard search takes the view as it stands
  // unless the directory has changed since it was read.
  const DirectoryEntry* named = nullptr;
  std::shared_ptr<const DirectoryContents> contents;
  if (location && one_name) {
    contents = drive_.contents_holding(location->path(), last, false, false, named);
  } else if (location) {
    contents =
        drive_.read(location->path(), wildcards ? Drive::Reading::checked : Drive::Reading::cached);
  }
  if (!contents) {
    step.error = dos_error::path_not_found;
    return step;
  }
  Snapshot snapshot;
  snapshot.location = std::move(*location);
  snapshot.contents = contents;
  snapshot.mask = mask;
  snapshot.port_file = drive_.port_file().identity;
  snapshot.port_path = drive_.port_file().path;
  const std::string pattern = search_pattern(last);
  if (!last.empty() && !snapshot.location.components.empty() &&
      admitted(attribute::directory, mask)) {
    if (pattern_matches(pattern, padded_name("."))) snapshot.items.push_back(Snapshot::dot);
    if (pattern_matches(pattern, padded_name(".."))) snapshot.items.push_back(Snapshot::dot_dot);
  }
  const auto take_if_admitted = [&](const DirectoryEntry& entry, std::int32_t item) {
    if (admitted(listed_attribute(entry.is_directory, is_hidden_name(entry.host_name)), mask)) {
      snapshot.items.push_back(item);
    }
  };
  if (wildcards) {
    const std::vector<DirectoryEntry>& entries = contents->entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (pattern_matches(pattern, padded_name(entries[i].dos_name))) {
        take_if_admitted(entries[i], static_cast<std::int32_t>(i));
      }
    }
  } else if (named) {
    // A name without wildcards names one entry. Only the dot entries above match an empty or
    // dot name, and a device name names the printer port, never a host file of that name.
    snapshot.named = named;
    take_if_admitted(*named, Snapshot::named_entry);
  }
  step = hand_out(snapshot, 0);
  if (step.error != 0 && named) {
    // The named entry is gone since the view was read: a fresh read tells whether the name
    // leads to another entry now.
    const std::shared_ptr<const DirectoryContents> again =
        drive_.read(snapshot.location.path(), Drive::Reading::fresh);
    const DirectoryEntry* entry = again && again != contents ? again->find(last) : nullptr;
    if (entry) {
      snapshot.contents = again;
      snapshot.named = entry;
      snapshot.items.clear();
      take_if_admitted(*entry, Snapshot::named_entry);
      step = hand_out(snapshot, 0);
    }
  }
  if (step.error != 0) {
    step.error = dos_error::file_not_found;
    return step;
  }
  // A search with nothing left needs no snapshot: Find Next then has no more.
  if (step.position.next < snapshot.items.size()) {
    snapshot.id = next_snapshot_id_++;
    if (next_snapshot_id_ == 0) next_snapshot_id_ = 1;
    step.position.snapshot = snapshot.id;
    if (snapshots_.size() == max_snapshots) snapshots_.pop_front();
    snapshots_.push_back(std::move(snapshot));
  }
  return step;
}

FindStep DirectorySearch::find_next(FindPosition position) {
  auto snapshot = snapshots_.begin();
  while (snapshot != snapshots_.end() && snapshot->id != position.snapshot) ++snapshot;
  FindStep step;
  if (position.snapshot == 0 || snapshot == snapshots_.end()) {
    step.error = dos_error::no_more_files;
    return step;
  }
  step = hand_out(*snapshot, position.next);
  // A hand_out that fails returns a position without the id, so the caller's id is put back in
  // either case.
  step.position.snapshot = position.snapshot;
  // The snapshot goes as soon as its last item is out: with 3 items, handing out index 2 gives
  // next 3. A further call then finds no such id and reports no_more_files.
  if (step.error != 0 || step.position.next >= snapshot->items.size()) snapshots_.erase(snapshot);
  return step;
}

std::uint32_t DirectorySearch::count_left(FindPosition position) {
  auto snapshot = snapshots_.begin();
  while (snapshot != snapshots_.end() && snapshot->id != position.snapshot) ++snapshot;
  if (position.snapshot == 0 || snapshot == snapshots_.end()) return 0;
  std::uint32_t count = 0;
  // The port's file is known by its path here, so no status is taken: its name is compared
  // first, the directory only for an entry of that name.
  const std::string& port_path = snapshot->port_path;
  const std::string_view port_name = posix::name_part(port_path);
  for (std::size_t i = position.next; i < snapshot->items.size(); ++i) {
    const std::int32_t item = snapshot->items[i];
    const bool dot = item == Snapshot::dot || item == Snapshot::dot_dot;
    const std::string* name = dot ? nullptr : &entry_of(*snapshot, item).host_name;
    const bool port_file = name && snapshot->port_file && *name == port_name &&
                           host_child_path(snapshot->location.path(), *name) == port_path;
    if (!port_file) ++count;
  }
  snapshots_.erase(snapshot);
  return count;
}

FindStep DirectorySearch::hand_out(Snapshot& snapshot, std::uint32_t from) {
  FindStep step;
  for (std::size_t i = from; i < snapshot.items.size(); ++i) {
    const std::int32_t item = snapshot.items[i];
    std::string path;
    std::string_view dos_name;
    bool hidden = false;
    if (item == Snapshot::dot || item == Snapshot::dot_dot) {
      HostLocation dot_location = snapshot.location;
      dos_name = item == Snapshot::dot ? "." : "..";
      apply_dot_component(dot_location.components, dos_name);
      path = dot_location.path();
    } else {
      const DirectoryEntry& entry = entry_of(snapshot, item);
      path = host_child_path(snapshot.location.path(), entry.host_name);
      dos_name = entry.dos_name;
      hidden = is_hidden_name(entry.host_name);
    }
    const std::optional<HostStatus> status = drive_.shown_status(path, snapshot.port_file);
    if (!status) continue;
    FoundEntry entry = describe(*status, dos_name, hidden);
    if (!admitted(entry.attribute, snapshot.mask)) continue;
    step.entry = std::move(entry);
    step.position = {snapshot.id, static_cast<std::uint32_t>(i + 1)};
    return step;
  }
  step.error = dos_error::no_more_files;
  return step;
}

const DirectoryEntry& DirectorySearch::entry_of(const Snapshot& snapshot, std::int32_t item) {
  if (item == Snapshot::named_entry) return *snapshot.named;
  return snapshot.contents->entries()[static_cast<std::size_t>(item)];
}

}  // namespace platform
