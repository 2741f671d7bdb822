/*
 * Turns a DOS path into a host path, or into a status that says why there is none. The path is
 * split, its directories are located on the host, and the last component is then handled by kind:
 * empty, dot, device name, wildcard or ordinary name. Only an ordinary name reaches the entry
 * lookup, whose answer is checked against the host with stat before it counts as found.
 */
#include "platform/dos_path.h"

#include <sys/stat.h>

#include "platform/dos_lookup.h"
#include "platform/dos_names.h"
#include "platform/dos_wildcards.h"
#include "platform/printer_file.h"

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

// Whether the host still has `entry` as the view showed it; fills `info` when it has.
bool entry_still_there(const HostLocation& location, const DirectoryEntry& entry,
                       struct stat& info) {
  // stat follows links, so a link counts as what it leads to. An entry shown as a directory that
  // is now a regular file counts as gone.
  if (stat(host_child_path(location.path(), entry.host_name).c_str(), &info) != 0) return false;
  return entry.is_directory ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode);
}

}  // namespace

ResolvedPath resolve_dos_path(std::string_view dos_path) {
  const DosPathParts parts = split_dos_path(dos_path);
  std::optional<HostLocation> location = locate_directory(parts);
  if (!location) return with_status(Status::path_not_found);
  if (parts.last.empty()) {
    return parts.has_separator ? found_directory(*location) : with_status(Status::not_found);
  }
  if (is_dot_component(parts.last)) {
    if (!apply_dot_component(location->components, parts.last)) return with_status(Status::path_not_found);
    return found_directory(*location);
  }
  if (is_device_name(parts.last)) return with_status(Status::device);
  if (has_wildcards(parts.last)) return with_status(Status::not_found);

  std::shared_ptr<const DirectoryView> view;
  const DirectoryEntry* entry = find_entry(*location, parts.last, view);
  struct stat info {};
  if (entry && !entry_still_there(*location, *entry, info)) {
    view = directory_view(location->path(), ViewFreshness::fresh);
    entry = view ? view->find(parts.last) : nullptr;
    if (entry && !entry_still_there(*location, *entry, info)) entry = nullptr;
  }
  if (!entry) return with_status(Status::not_found);
  // A non-null entry has passed entry_still_there by now, so info holds its status, from the
  // second stat if the first check failed.
  if (printer_file_identity() == FileIdentity{info.st_dev, info.st_ino}) {
    return with_status(Status::not_found);
  }
  ResolvedPath result = with_status(Status::found);
  result.host_path = host_child_path(location->path(), entry->host_name);
  result.is_directory = entry->is_directory;
  result.dos_name = entry->dos_name;
  return result;
}

}  // namespace platform
