/*
 * Holds the 64 KiB segment as 16 pages of 4 KiB, each null until a write first reaches it. Reads
 * and writes go byte by byte through two lookups, of which only byte_to_write creates a page.
 */
#include "platform/dos/data_segment.h"

#include <new>

namespace platform {

std::uint8_t DataSegment::byte_at(std::size_t offset) const {
  const std::unique_ptr<Page>& page = pages_[offset / page_size];
  return page ? (*page)[offset % page_size] : 0;
}

std::uint8_t& DataSegment::byte_to_write(std::size_t offset) {
  std::unique_ptr<Page>& page = pages_[offset / page_size];
  // make_unique zeroes the page, so its other bytes still read as 0.
  if (!page) page = std::make_unique<Page>();
  return (*page)[offset % page_size];
}

std::uint16_t DataSegment::allocate(std::size_t size) {
  // Subtracting cannot wrap, as next_free_ stays within the segment; adding a huge size to it
  // could.
  if (size > data_segment_size - next_free_) throw std::bad_alloc();
  const std::size_t offset = next_free_;
  next_free_ += size;
  return static_cast<std::uint16_t>(offset);
}

void DataSegment::write(std::uint16_t offset, std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Offset FFFFh is followed by offset 0.
    byte_to_write((offset + i) % data_segment_size) = static_cast<std::uint8_t>(bytes[i]);
  }
}

std::string DataSegment::read(std::uint16_t offset, std::size_t size) const {
  std::string result(size, '\0');
  for (std::size_t i = 0; i < size; ++i) {
    result[i] = static_cast<char>(byte_at((offset + i) % data_segment_size));
  }
  return result;
}

std::optional<std::string> DataSegment::read_until_nul(std::uint16_t offset) const {
  std::string result;
  for (std::size_t i = offset; i < data_segment_size; ++i) {
    const std::uint8_t byte = byte_at(i);
    if (byte == 0) return result;
    result += static_cast<char>(byte);
  }
  return std::nullopt;
}

}  // namespace platform
