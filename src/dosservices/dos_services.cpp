#include "dosservices/dos_services.h"

#include <exception>
#include <new>
#include <stdexcept>

#include "platform/dos/data_segment.h"
#include "platform/machine.h"

namespace dosservices {

AddressedText::AddressedText(platform::DataSegment& segment, std::size_t size)
    : segment_(&segment), offset_(segment.allocate(size)), size_(size) {}

void AddressedText::fill(char c) const { segment_->write(offset_, std::string(size_, c)); }

std::string AddressedText::read() const { return segment_->read(offset_, size_); }

void AddressedText::write(std::string_view bytes) const {
  if (bytes.size() > size_)
    throw std::length_error("text does not fit its place in the data segment");
  segment_->write(offset_, bytes);
}

DosServices::DosServices(platform::Machine& machine) : machine_(machine) {}

const AddressedText& DosServices::text(std::optional<AddressedText>& slot, std::size_t size) {
  if (!slot) slot.emplace(machine().segment, size);
  return *slot;
}

std::int16_t caught_error_number() noexcept {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return platform::err::out_of_string_space;
  } catch (const std::length_error&) {
    return platform::err::out_of_string_space;
  } catch (...) {
    return platform::err::illegal_function_call;
  }
}

}  // namespace dosservices
