#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The find-data area that Find First and Find Next write into the transfer area, and its entry
// part as the directory scan keeps it. The find service writes these places and the scan reads
// them, so both take them from here.
namespace platform {

namespace find_layout {
inline constexpr std::size_t reserved_size = 21;  // what Find Next needs to go on
inline constexpr std::size_t attribute = 21;      // 1 byte
inline constexpr std::size_t time = 22;           // 2 bytes, low byte first
inline constexpr std::size_t date = 24;           // 2 bytes, low byte first
inline constexpr std::size_t size = 26;           // 4 bytes, low byte first
inline constexpr std::size_t name = 30;           // NAME.EXT and a NUL, padded with NULs
inline constexpr std::size_t name_size = 13;
inline constexpr std::size_t area_size = name + name_size;  // 43

// The entry part: attribute to name, 22 bytes.
inline constexpr std::size_t entry = attribute;
inline constexpr std::size_t entry_size = area_size - entry;
// The place of a field within the entry part.
constexpr std::size_t in_entry(std::size_t field) { return field - entry; }
}  // namespace find_layout

// Where a walk over a search's snapshot stands; kept in the reserved bytes.
struct FindPosition {
  std::uint32_t snapshot = 0;
  std::uint32_t next = 0;
};

struct FoundEntry;

// The find-data area of `entry`: reserved bytes, attribute, time, date, size, NUL-ended name.
std::string find_data(const FoundEntry& entry, FindPosition position);

// The position kept in a find-data area; zeros for an area too short to hold one.
FindPosition find_position(std::string_view find_data_area);

}  // namespace platform
