#include "platform/drive/drive.h"

#include <unistd.h>

#include "platform/entries/dos_names.h"
#include "platform/entries/dos_wildcards.h"
#include "posix/work_name.h"

namespace platform {
namespace {

using Status = ResolvedPath::Status;

ResolvedPath with_status(Status status) {
  ResolvedPath result;
  result.status = status;
  return result;
}

ResolvedPath found_directory(const HostLocation& location) {
  ResolvedPath result = with_status(Status::found);
  result.host_path = location.path();
  result.is_directory = true;
  return result;
}

// Whether the drive shows what has `status`: a regular file or a directory, but never the
// printer port's own file, since a job must not read its own output.
bool is_shown(const HostStatus& status, const std::optional<FileIdentity>& port_file) {
  if (status.kind == HostKind::directory) return true;
  return status.kind == HostKind::regular && port_file != status.identity;
}

FileFailure failure_of_lookup(Status status) {
  switch (status) {
    case Status::found: return FileFailure::none;
    case Status::path_not_found: return FileFailure::path_not_found;
    case Status::not_found:
    case Status::device: break;
  }
  return FileFailure::not_found;
}

}  // namespace

Drive::Drive(HostTree& tree, PortFileSource& port)
    : tree_(&tree),
      port_(port),
      current_(tree.working_directory()),
      current_location_(location_of(current_)) {}

void Drive::restart(HostTree& tree) {
  tree_ = &tree;
  current_ = tree.working_directory();
  current_location_ = location_of(current_);
  views_.clear();
  port_.forget_own_file();
  search_.forget();
}

std::shared_ptr<const DirectoryContents> Drive::read(const std::string& host_directory,
                                                     Reading reading) {
  DirectoryView& view = views_[host_directory];
  if (reading == Reading::cached && view.contents()) return view.contents();
  if (reading == Reading::checked && view.contents() && view.stamp() &&
      view.stamp() == stamp_of(tree_->status(host_directory))) {
    return view.contents();
  }
  std::optional<HostListing> entries = tree_->read_directory(host_directory);
  if (!entries) {
    if (!view.contents()) views_.erase(host_directory);
    return nullptr;
  }
  // The listing's own stamp, taken before its entries were read: a change made while the
  // directory is read moves it.
  const std::optional<DirectoryStamp> stamp = stamp_of(entries->directory_status());
  // A work file (a printer job's or a drawing's in the making, perhaps another run's) is never a
  // source.
  entries->erase_if([](const HostEntry& entry) {
    return entry.name.starts_with('.') && posix::is_work_name(entry.name);
  });
  view.update(std::move(*entries), stamp);
  return view.contents();
}

std::shared_ptr<const DirectoryContents> Drive::contents_of(const std::string& host_directory) {
  return read(host_directory, Reading::cached);
}

std::shared_ptr<const DirectoryContents> Drive::contents_holding(const std::string& host_directory,
                                                                 std::string_view component,
                                                                 bool directory_wanted, bool exact,
                                                                 const DirectoryEntry*& entry) {
  const bool known = views_.contains(host_directory);
  // A host name spelled exactly that the view lacks is most often a DOS name typed, which the
  // DOS lookup then finds: the directory is read again for it only when it has changed.
  const Reading again = exact ? Reading::checked : Reading::fresh;
  std::shared_ptr<const DirectoryContents> contents;
  for (const Reading reading : {Reading::cached, again}) {
    if (reading == again && !known) break;  // the cached read was a fresh one
    contents = read(host_directory, reading);
    if (!contents) break;
    entry = exact ? contents->find_exact_host_name(component) : contents->find(component);
    if (entry && (!directory_wanted || entry->is_directory)) return contents;
  }
  entry = nullptr;
  return contents;
}

// The entry `component` names in the directory, as contents_holding finds it.
std::optional<DirectoryEntry> Drive::entry_in(const std::string& host_directory,
                                              std::string_view component, bool directory_wanted,
                                              bool exact) {
  const DirectoryEntry* entry = nullptr;
  const std::shared_ptr<const DirectoryContents> contents =
      contents_holding(host_directory, component, directory_wanted, exact, entry);
  return entry ? std::optional<DirectoryEntry>(*entry) : std::nullopt;
}

std::optional<std::string> Drive::exact_dos_path(std::string_view host_path) {
  if (host_path.empty() || host_path.back() == '/') return std::nullopt;
  const bool absolute = host_path.front() == '/';
  if (!absolute && current_.empty()) return std::nullopt;
  HostLocation location = absolute ? HostLocation{} : current_location_;
  std::string dos_path = absolute ? "\\" : "";
  std::size_t start = absolute ? 1 : 0;
  for (;;) {
    const std::size_t end = std::min(host_path.find('/', start), host_path.size());
    const std::string_view component = host_path.substr(start, end - start);
    const bool last = end == host_path.size();
    if (is_dot_component(component)) {
      if (last || !apply_dot_component(location.components, component)) return std::nullopt;
      dos_path.append(component);
    } else if (!component.empty()) {
      const std::optional<DirectoryEntry> entry = entry_in(location.path(), component, !last, true);
      if (!entry || (last && entry->is_directory)) return std::nullopt;
      location.components.push_back(entry->host_name);
      dos_path += entry->dos_name;
    }
    if (last) return dos_path;
    if (!component.empty()) dos_path += '\\';
    start = end + 1;
  }
}

std::optional<HostLocation> Drive::walk(const DosPathParts& parts) {
  if (parts.drive != 'C') return std::nullopt;  // the only drive
  if (!parts.absolute && current_.empty()) return std::nullopt;
  HostLocation location = parts.absolute ? HostLocation{} : current_location_;
  for (const std::string& component : parts.directories) {
    if (is_dot_component(component)) {
      if (!apply_dot_component(location.components, component)) return std::nullopt;
      continue;
    }
    if (has_wildcards(component)) return std::nullopt;
    const std::optional<DirectoryEntry> entry = entry_in(location.path(), component, true);
    if (!entry) return std::nullopt;
    location.components.push_back(entry->host_name);
  }
  return location;
}

std::optional<HostStatus> Drive::shown_status(const std::string& host_path,
                                              const std::optional<FileIdentity>& port_file) {
  std::optional<HostStatus> status = tree_->status(host_path);
  if (status && !is_shown(*status, port_file)) status.reset();
  return status;
}

ResolvedPath Drive::resolve(std::string_view dos_path) {
  return resolve(dos_path, port_file_identity());
}

ResolvedPath Drive::resolve(std::string_view dos_path,
                            const std::optional<FileIdentity>& port_file) {
  const DosPathParts parts = split_dos_path(dos_path);
  // The port is in every directory: a device name with no directory before it is the port
  // without a walk, so it is found also when the current directory is gone.
  if (parts.drive == 'C' && parts.directories.empty() && is_device_name(parts.last)) {
    return with_status(Status::device);
  }
  std::optional<HostLocation> location = walk(parts);
  if (!location) return with_status(Status::path_not_found);
  if (parts.last.empty()) {
    return parts.has_separator ? found_directory(*location) : with_status(Status::not_found);
  }
  if (is_dot_component(parts.last)) {
    if (!apply_dot_component(location->components, parts.last))
      return with_status(Status::path_not_found);
    return found_directory(*location);
  }
  if (is_device_name(parts.last)) return with_status(Status::device);
  if (has_wildcards(parts.last)) return with_status(Status::not_found);

  const std::string directory = location->path();
  std::optional<DirectoryEntry> entry = entry_in(directory, parts.last, false);
  std::optional<HostStatus> status;
  if (entry) status = shown_status(host_child_path(directory, entry->host_name), port_file);
  if (entry && !status) {
    // Gone or changed since the read: a fresh read tells whether the name leads anywhere now.
    const std::shared_ptr<const DirectoryContents> contents = read(directory, Reading::fresh);
    const DirectoryEntry* again = contents ? contents->find(parts.last) : nullptr;
    entry = again ? std::optional<DirectoryEntry>(*again) : std::nullopt;
    if (entry) status = shown_status(host_child_path(directory, entry->host_name), port_file);
  }
  if (!entry || !status) return with_status(Status::not_found);
  ResolvedPath result = with_status(Status::found);
  result.host_path = host_child_path(directory, entry->host_name);
  result.is_directory = status->kind == HostKind::directory;
  result.dos_name = entry->dos_name;
  return result;
}

HostOpening Drive::open_source(std::string_view dos_path) {
  HostOpening opening;
  const ResolvedPath resolved = resolve(dos_path);
  opening.failure = failure_of_lookup(resolved.status);
  if (opening.failure != FileFailure::none) return opening;
  if (resolved.is_directory) {
    opening.failure = FileFailure::access_denied;
    return opening;
  }
  opening = tree_->open_for_reading(resolved.host_path);
  if (opening.failure != FileFailure::none) return opening;
  // Checked again on the open file: the name may lead elsewhere since the lookup, and only an
  // ordinary file is read (a FIFO's or device's reads could hang), never the port's own file.
  const HostKind kind = opening.status.kind;
  if (kind != HostKind::regular || !is_shown(opening.status, port_file_identity())) {
    ::close(opening.fd);
    opening.fd = -1;
    opening.failure =
        kind == HostKind::directory ? FileFailure::access_denied : FileFailure::not_found;
  }
  return opening;
}

std::optional<std::string> Drive::current_dos_directory() {
  if (current_.empty() || current_.front() != '/') return std::nullopt;
  HostLocation walked;
  std::string dos_path;
  for (const std::string& name : current_location_.components) {
    const std::string parent = walked.path();
    std::shared_ptr<const DirectoryContents> contents = read(parent, Reading::cached);
    if (contents && !contents->find_exact_host_name(name)) contents = read(parent, Reading::fresh);
    const DirectoryEntry* entry = contents ? contents->find_exact_host_name(name) : nullptr;
    if (!entry || !entry->is_directory) return std::nullopt;
    if (!dos_path.empty()) dos_path += '\\';
    dos_path += entry->dos_name;
    walked.components.push_back(name);
  }
  return dos_path;
}

}  // namespace platform
