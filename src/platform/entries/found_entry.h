#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "platform/tree/host_tree.h"

// What a directory search shows of an entry: its attribute byte, stamp, size and DOS name, and
// whether a search's attribute mask admits it; and the stamp's packed form, as DOS keeps it.
namespace platform {

// A time stamp in the packed form of DOS directory entries.
struct DosStamp {
  std::uint16_t time = 0;  // bits 15-11 hours, 10-5 minutes, 4-0 seconds / 2
  std::uint16_t date = 0;  // bits 15-9 years since 1980, 8-5 month, 4-0 day
  bool operator==(const DosStamp&) const = default;
};

// Years before 1980 give 1980-01-01 00:00, years after 2107 give 2107-12-31 23:58.
DosStamp dos_stamp(const std::tm& local);

// The stamp of a host time, in local time.
DosStamp dos_stamp_of(std::time_t time);

namespace attribute {
inline constexpr std::uint8_t read_only = 0x01;
inline constexpr std::uint8_t hidden = 0x02;
inline constexpr std::uint8_t system = 0x04;
inline constexpr std::uint8_t directory = 0x10;
inline constexpr std::uint8_t archive = 0x20;
}  // namespace attribute

struct FoundEntry {
  std::uint8_t attribute = 0;
  DosStamp stamp;
  std::uint32_t size = 0;
  std::string name;  // NAME.EXT
};

// A host name that starts with a point is hidden, as such names are on the host.
bool is_hidden_name(std::string_view host_name);

// The attribute bits a search knows from a directory's listing alone: directory and hidden.
std::uint8_t listed_attribute(bool is_directory, bool hidden);

// The entry as the search shows it, from the host's present status of it.
FoundEntry describe(const HostStatus& status, std::string_view dos_name, bool hidden);

// Entries without hidden, system or directory bits always match; those bits must be in the mask.
bool admitted(std::uint8_t entry_attribute, std::uint8_t mask);

}  // namespace platform
