/*
 * Turns a host file's status into the DOS directory entry a search reports, and decides by
 * attribute whether a search mask lets an entry through. describe combines the attribute bits, the
 * packed local time and the clamped size.
 */
#include "platform/entries/found_entry.h"

namespace platform {
namespace {

// Read-only and archive are left out, so they never keep an entry from being listed.
constexpr std::uint8_t filtered_bits = attribute::hidden | attribute::system | attribute::directory;

}  // namespace

DosStamp dos_stamp(const std::tm& local) {
  const int year = local.tm_year + 1900;
  if (year < 1980) return {0, (1 << 5) | 1};
  if (year > 2107) return {(23 << 11) | (58 << 5), (127 << 9) | (12 << 5) | 31};
  const int seconds = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second
  DosStamp stamp;
  // 13:45:30 packs as 13, 45 and 15, giving 0x6DAF.
  stamp.time =
      static_cast<std::uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (seconds / 2));
  stamp.date =
      static_cast<std::uint16_t>(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
  return stamp;
}

DosStamp dos_stamp_of(std::time_t time) {
  std::tm local{};
  if (!localtime_r(&time, &local)) {
    // Beyond the host's calendar: clamped like any year outside the DOS range.
    local.tm_year = time < 0 ? 0 : 300;
  }
  return dos_stamp(local);
}

bool is_hidden_name(std::string_view host_name) {
  return !host_name.empty() && host_name.front() == '.';
}

std::uint8_t listed_attribute(bool is_directory, bool hidden) {
  std::uint8_t bits = is_directory ? attribute::directory : attribute::archive;
  if (hidden) bits |= attribute::hidden;
  return bits;
}

FoundEntry describe(const HostStatus& status, std::string_view dos_name, bool hidden) {
  FoundEntry entry;
  entry.name = dos_name;
  entry.attribute = listed_attribute(status.kind == HostKind::directory, hidden);
  if (!status.owner_writable) entry.attribute |= attribute::read_only;
  entry.stamp = dos_stamp_of(static_cast<std::time_t>(status.modified));
  if (status.kind == HostKind::regular) {
    // Without the clamp a file of exactly 4 GiB would show a size of 0.
    entry.size = status.size > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<std::uint32_t>(status.size);
  }
  return entry;
}

bool admitted(std::uint8_t entry_attribute, std::uint8_t mask) {
  // Each filtered bit of the entry must also be in the mask: a hidden directory is refused when
  // the mask holds only hidden.
  return (entry_attribute & filtered_bits & ~mask) == 0;
}

}  // namespace platform
