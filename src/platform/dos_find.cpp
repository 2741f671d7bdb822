/*
 * Searches one directory for the entries that a DOS search text and an attribute mask select, and
 * converts results to and from the byte layout of the transfer area. A search splits the text,
 * locates the directory, takes its view and tests the names in it. Candidates that match are then
 * looked up on the host again, so sizes, times and attributes are current even if the view was
 * cached. The position stored by find_data is what find_position reads back on the next step.
 */
#include "platform/dos_find.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>

#include "platform/directory_view.h"
#include "platform/dos_lookup.h"
#include "platform/dos_names.h"
#include "platform/dos_wildcards.h"
#include "platform/printer_file.h"

namespace platform {
namespace {

constexpr std::size_t reserved_size = 21;
// Eight characters, a point, three characters and the closing NUL.
constexpr std::size_t name_field_size = 13;
// Read-only and archive are left out, so these two bits never keep an entry from being found.
constexpr std::uint8_t filtered_bits = attribute::hidden | attribute::system | attribute::directory;

// The entry as the search shows it, from the host's present state of it.
FoundEntry describe(const struct stat& info, std::string_view dos_name, bool starts_with_point) {
  FoundEntry entry;
  entry.name = dos_name;
  entry.attribute = S_ISDIR(info.st_mode) ? attribute::directory : attribute::archive;
  // Only the owner's write permission counts, not whether this process could write.
  if ((info.st_mode & S_IWUSR) == 0) entry.attribute |= attribute::read_only;
  if (starts_with_point) entry.attribute |= attribute::hidden;
  entry.stamp = dos_stamp_of(info.st_mtim.tv_sec);
  if (S_ISREG(info.st_mode)) {
    // The field has 32 bits, so a file of 4 GiB or more shows as FFFFFFFFh rather than as a small
    // remainder.
    entry.size = info.st_size > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<std::uint32_t>(info.st_size);
  }
  return entry;
}

bool admitted(std::uint8_t entry_attribute, std::uint8_t mask) {
  // A hidden directory has 12h: mask 10h leaves 02h and refuses it, mask 12h leaves nothing and
  // admits it.
  return (entry_attribute & filtered_bits & ~mask) == 0;
}

void put_le(std::string& bytes, std::size_t offset, std::uint32_t value, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint32_t get_le32(std::string_view bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    // Without the cast to unsigned char, a byte from 80h up could be sign-extended and set the
    // bits of the bytes above it.
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
  }
  return value;
}

}  // namespace

FindOutcome find_matches(std::string_view search, std::uint8_t attribute_mask) {
  FindOutcome outcome;
  const DosPathParts parts = split_dos_path(search);
  const std::optional<HostLocation> location = locate_directory(parts);
  if (!location) {
    outcome.error = 3;
    return outcome;
  }
  const std::string directory = location->path();
  const std::shared_ptr<const DirectoryView> view = directory_view(directory);
  if (!view) {
    outcome.error = 3;
    return outcome;
  }
  const std::optional<FileIdentity> printer_file = printer_file_identity();
  // Adds the entry unless the host no longer has it as a regular file or directory, or it is
  // the printer port's file.
  const auto add = [&](const std::string& host_path, std::string_view dos_name, bool hidden) {
    struct stat info {};
    if (stat(host_path.c_str(), &info) != 0) return;
    if (!S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode)) return;
    // Device and inode are compared, not names, so a link to the printer's file is left out too.
    // With no printer file the comparison is false.
    if (S_ISREG(info.st_mode) && printer_file == FileIdentity{info.st_dev, info.st_ino}) return;
    FoundEntry entry = describe(info, dos_name, hidden);
    if (admitted(entry.attribute, attribute_mask)) outcome.entries.push_back(std::move(entry));
  };
  const std::string& last = parts.last;
  const std::string pattern = search_pattern(last);
  // The root has no dot entries. A search text that ends in a separator has an empty last
  // component; it matches nothing and ends with error 2.
  if (!last.empty() && !location->components.empty()) {
    for (const std::string_view dot : {".", ".."}) {
      if (!pattern_matches(pattern, padded_name(dot))) continue;
      HostLocation dot_location = *location;
      // The location has at least one component here, so ".." can always drop one.
      apply_dot_component(dot_location.components, dot);
      // Passed as not hidden, although these names start with a point; otherwise a mask without
      // the hidden bit would lose them.
      add(dot_location.path(), dot, false);
    }
  }
  if (!last.empty() && !is_dot_component(last)) {
    // A device name names the printer port, never a host file of that name.
    const bool by_host_name = !has_wildcards(last) && !is_device_name(last);
    const std::string upper_last = upper_ascii(last);
    for (const DirectoryEntry& candidate : view->entries()) {
      // A candidate matches by its DOS name or, if the text is a plain name, by its whole host
      // name in any case. This lets a long host name find its file, which is still shown under its
      // alias.
      if (!pattern_matches(pattern, padded_name(candidate.dos_name)) &&
          !(by_host_name && upper_ascii(candidate.host_name) == upper_last)) {
        continue;
      }
      add(host_child_path(directory, candidate.host_name), candidate.dos_name,
          candidate.host_name.front() == '.');
    }
  }
  if (outcome.entries.empty()) outcome.error = 2;
  return outcome;
}

std::string find_data(const FoundEntry& entry, FindPosition position) {
  std::string area(find_data_size, '\0');
  // Position at 0 and 4, attribute at 21, time at 22, date at 24, size at 26, name at 30.
  // find_position depends on the first two offsets.
  put_le(area, 0, position.snapshot, 4);
  put_le(area, 4, position.next, 4);
  area[reserved_size] = static_cast<char>(entry.attribute);
  put_le(area, 22, entry.stamp.time, 2);
  put_le(area, 24, entry.stamp.date, 2);
  put_le(area, 26, entry.size, 4);
  // At most 12 characters are copied, so the last byte of the field stays NUL.
  const std::size_t name_size = std::min(entry.name.size(), name_field_size - 1);
  area.replace(30, name_size, entry.name, 0, name_size);
  return area;
}

FindPosition find_position(std::string_view find_data_area) {
  // An area too short for both numbers gives the zero position instead of a read past its end.
  if (find_data_area.size() < 8) return {};
  return {get_le32(find_data_area, 0), get_le32(find_data_area, 4)};
}

}  // namespace platform
