#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos/data_segment.h"

// A text of fixed size that lives in the program's data segment, where DOS requests read and
// write it by address.
namespace dosservices {

class AddressedText {
 public:
  // Reserves the room in `segment`, which must outlive it; throws std::bad_alloc when the data
  // segment is full.
  AddressedText(platform::DataSegment& segment, std::size_t size);

  std::uint16_t offset() const { return offset_; }
  std::size_t size() const { return size_; }

  void fill(char c) const;
  std::string read() const;
  // Writes `bytes` from the start; throws std::length_error when they do not fit.
  void write(std::string_view bytes) const;

 private:
  platform::DataSegment* segment_;
  std::uint16_t offset_;
  std::size_t size_;
};

}  // namespace dosservices
