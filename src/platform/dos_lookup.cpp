/*
 * Splits DOS paths and walks them through the host's directories to a host location. A location is
 * a list of host names below the root, so ".." just drops the last one and no host path has to be
 * parsed again. The walk starts at the root or at the current directory and finds each further
 * component through the cached view of the directory reached so far. A cached view that gives no
 * usable answer is read again before the walk gives up.
 */
#include "platform/dos_lookup.h"

#include "platform/current_directory.h"
#include "platform/dos_names.h"
#include "platform/dos_wildcards.h"

namespace platform {
namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

std::optional<HostLocation> start_location(bool absolute) {
  HostLocation location;
  if (absolute) return location;
  const std::string& current = current_host_directory();
  // Without a current directory a relative path has nothing to start from; an absolute one still
  // works.
  if (current.empty()) return std::nullopt;
  std::size_t start = 0;
  while (start < current.size()) {
    std::size_t end = current.find('/', start);
    if (end == std::string::npos) end = current.size();
    // Empty pieces, such as the one before the leading slash, are skipped.
    if (end > start) location.components.push_back(current.substr(start, end - start));
    start = end + 1;
  }
  return location;
}

}  // namespace

bool has_drive_prefix(std::string_view path) { return path.size() >= 2 && path[1] == ':'; }

DosPathParts split_dos_path(std::string_view path) {
  DosPathParts parts;
  if (has_drive_prefix(path)) {
    parts.drive = upper_ascii(path.substr(0, 1)).front();
    path.remove_prefix(2);
  }
  // Tested after the drive is removed, so C:\SRC is absolute and C:SRC relative.
  parts.absolute = !path.empty() && is_separator(path.front());
  std::string component;
  for (const char c : path) {
    if (is_separator(c)) {
      parts.has_separator = true;
      // Repeated separators count as one, since an empty component is not stored.
      if (!component.empty()) parts.directories.push_back(std::move(component));
      component.clear();
    } else {
      component += c;
    }
  }
  // What follows the last separator: \SRC\LIB\*.TXT gives the directories SRC and LIB and the last
  // component *.TXT. A path ending in a separator leaves it empty.
  parts.last = std::move(component);
  return parts;
}

std::string HostLocation::path() const {
  if (components.empty()) return "/";
  std::string result;
  for (const std::string& component : components) result += "/" + component;
  return result;
}

bool is_dot_component(std::string_view component) { return component == "." || component == ".."; }

bool apply_dot_component(std::vector<std::string>& components, std::string_view component) {
  if (component != "..") return true;
  // There is nothing above the root, so the walk fails instead of staying there.
  if (components.empty()) return false;
  components.pop_back();
  return true;
}

const DirectoryEntry* find_entry(const HostLocation& location, std::string_view component,
                                 std::shared_ptr<const DirectoryView>& view) {
  const std::string path = location.path();
  // The returned entry points into this view, so the caller must hold `view` for as long as it
  // uses the entry.
  view = directory_view(path);
  if (!view) return nullptr;
  if (const DirectoryEntry* entry = view->find(component)) return entry;
  // A miss may only mean that the cached view is older than the entry, so the directory is read
  // once more.
  view = directory_view(path, ViewFreshness::fresh);
  return view ? view->find(component) : nullptr;
}

std::optional<HostLocation> locate_directory(const DosPathParts& parts) {
  if (parts.drive != 'C') return std::nullopt;  // the only drive
  std::optional<HostLocation> location = start_location(parts.absolute);
  if (!location) return std::nullopt;
  for (const std::string& component : parts.directories) {
    if (is_dot_component(component)) {
      if (!apply_dot_component(location->components, component)) return std::nullopt;
      continue;
    }
    // Wildcards are allowed only in the last component, which this walk does not look at.
    if (has_wildcards(component)) return std::nullopt;
    std::shared_ptr<const DirectoryView> view;
    const DirectoryEntry* entry = find_entry(*location, component, view);
    // find_entry reads again only on a miss. A file found where a directory is needed may have
    // been replaced since, so that case reads again here.
    if (entry && !entry->is_directory) {
      view = directory_view(location->path(), ViewFreshness::fresh);
      entry = view ? view->find(component) : nullptr;
    }
    if (!entry || !entry->is_directory) return std::nullopt;
    // The host's own spelling goes into the location, because the next view is opened by host
    // path.
    location->components.push_back(entry->host_name);
  }
  return location;
}

}  // namespace platform
