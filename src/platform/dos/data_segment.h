#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The program's data segment: 64 KiB that DOS requests address as segment:offset. It starts with
// the program's start-up block, whose second half is the transfer area in force at start. It reads
// as zeros until written; a run writes a few hundred bytes of it, so its memory is taken a page at
// a time as writes first reach each page, and a run does not clear all 64 KiB to start.
namespace platform {

struct FarAddress {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
  bool operator==(const FarAddress&) const = default;
};

inline constexpr std::size_t data_segment_size = 0x10000;
inline constexpr std::uint16_t startup_block_size = 0x100;
inline constexpr std::uint16_t default_dta_offset = 0x80;

class DataSegment {
 public:
  // The segment number of the data segment; every other segment holds no memory.
  static constexpr std::uint16_t segment = 0x1000;

  // Reserves `size` bytes for the rest of the program's life, after the start-up block;
  // throws std::bad_alloc when the segment has no room left.
  std::uint16_t allocate(std::size_t size);

  // Offsets wrap at the end of the segment, as 16-bit offsets do.
  void write(std::uint16_t offset, std::string_view bytes);
  std::string read(std::uint16_t offset, std::size_t size) const;
  // The bytes from `offset` up to the first NUL; nothing when no NUL comes before the end.
  std::optional<std::string> read_until_nul(std::uint16_t offset) const;

 private:
  static constexpr std::size_t page_size = 0x1000;
  using Page = std::array<std::uint8_t, page_size>;

  std::uint8_t byte_at(std::size_t offset) const;
  std::uint8_t& byte_to_write(std::size_t offset);

  std::array<std::unique_ptr<Page>, data_segment_size / page_size> pages_;
  std::size_t next_free_ = startup_block_size;
};

// The transfer area in force at start: offset 80h of the start-up block.
inline constexpr FarAddress default_dta{DataSegment::segment, default_dta_offset};

}  // namespace platform
