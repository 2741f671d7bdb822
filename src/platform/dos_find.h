#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_time.h"

// Directory search on drive C:: the entries a search text matches, and the find-data area that
// Find First and Find Next write into the transfer area.
namespace platform {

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

struct FindOutcome {
  std::uint16_t error = 0;  // a DOS error code when nothing can be found
  std::vector<FoundEntry> entries;
};

// Every entry that `search` (a DOS path whose last component may hold wildcards) matches and
// `attribute_mask` admits: "." and ".." first in a subdirectory, then byte order of host names.
// Errors: 3 for a path that cannot be walked, 2 when nothing matches.
FindOutcome find_matches(std::string_view search, std::uint8_t attribute_mask);

inline constexpr std::size_t find_data_size = 43;

// Where a walk over a snapshot stands; kept in the reserved first 21 bytes of the find-data area.
struct FindPosition {
  std::uint32_t snapshot = 0;
  std::uint32_t next = 0;
};

// The find-data area of `entry`: reserved bytes, attribute, time, date, size, NUL-ended name.
std::string find_data(const FoundEntry& entry, FindPosition position);

FindPosition find_position(std::string_view find_data_area);

}  // namespace platform
