#include "platform/entries/found_entry.h"

namespace platform {
namespace {

constexpr std::uint8_t filtered_bits = attribute::hidden | attribute::system | attribute::directory;

}  // namespace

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
    entry.size = status.size > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<std::uint32_t>(status.size);
  }
  return entry;
}

bool admitted(std::uint8_t entry_attribute, std::uint8_t mask) {
  return (entry_attribute & filtered_bits & ~mask) == 0;
}

}  // namespace platform
