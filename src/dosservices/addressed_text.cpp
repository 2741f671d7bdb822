/*
 * Reserves a fixed block of the data segment once, at construction, and keeps only its offset and
 * size, so reads and writes go through the segment itself.
 */
#include "dosservices/addressed_text.h"

#include <stdexcept>

#include "platform/dos/data_segment.h"

namespace dosservices {

AddressedText::AddressedText(platform::DataSegment& segment, std::size_t size)
    : segment_(&segment), offset_(segment.allocate(size)), size_(size) {}

void AddressedText::fill(char c) const { segment_->write(offset_, std::string(size_, c)); }

std::string AddressedText::read() const { return segment_->read(offset_, size_); }

void AddressedText::write(std::string_view bytes) const {
  // Keeps a write from running past the block into whatever the segment holds next.
  if (bytes.size() > size_)
    throw std::length_error("text does not fit its place in the data segment");
  segment_->write(offset_, bytes);
}

}  // namespace dosservices
