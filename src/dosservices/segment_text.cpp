/*
 * Keeps a fixed-size text at an offset in the data segment that platform::data_segment() gives,
 * reserved on construction and looked up anew at each access.
 */
#include "dosservices/segment_text.h"

#include <stdexcept>

#include "platform/dos/data_segment.h"

namespace dosservices {

SegmentText::SegmentText(std::size_t size) : offset_(platform::data_segment().allocate(size)), size_(size) {}

void SegmentText::fill(char c) const { platform::data_segment().write(offset_, std::string(size_, c)); }

std::string SegmentText::read() const { return platform::data_segment().read(offset_, size_); }

void SegmentText::write(std::string_view bytes) const {
  // Checked before writing, so a text that is too long changes nothing and cannot run into what
  // follows.
  if (bytes.size() > size_) throw std::length_error("text does not fit its place in the data segment");
  platform::data_segment().write(offset_, bytes);
}

}  // namespace dosservices
