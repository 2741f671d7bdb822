/*
 * Packs a found entry and the walk's position into the 43-byte find-data area, and reads the
 * position back so that a search can go on. Both directions use the first 8 reserved bytes,
 * snapshot first, and must agree on them.
 */
#include "platform/entries/find_data_area.h"

#include <algorithm>

#include "platform/entries/found_entry.h"

namespace platform {
namespace {

void put_le(std::string& bytes, std::size_t offset, std::uint32_t value, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i)
    bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint32_t get_le32(std::string_view bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    // Without the cast to unsigned char, a byte from 0x80 up would be sign-extended where char is
    // signed and spoil the higher bytes.
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
  }
  return value;
}

}  // namespace

std::string find_data(const FoundEntry& entry, FindPosition position) {
  namespace at = find_layout;
  std::string area(at::area_size, '\0');
  put_le(area, 0, position.snapshot, 4);
  put_le(area, 4, position.next, 4);
  area[at::attribute] = static_cast<char>(entry.attribute);
  put_le(area, at::time, entry.stamp.time, 2);
  put_le(area, at::date, entry.stamp.date, 2);
  put_le(area, at::size, entry.size, 4);
  // Cut to 12 characters, so the last byte of the area stays NUL.
  const std::size_t name_length = std::min(entry.name.size(), at::name_size - 1);
  area.replace(at::name, name_length, entry.name, 0, name_length);
  return area;
}

FindPosition find_position(std::string_view find_data_area) {
  if (find_data_area.size() < 8) return {};
  return {get_le32(find_data_area, 0), get_le32(find_data_area, 4)};
}

}  // namespace platform
