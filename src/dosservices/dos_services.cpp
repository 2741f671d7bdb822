#include "dosservices/dos_services.h"

#include <exception>
#include <new>
#include <stdexcept>

#include "platform/machine.h"

namespace dosservices {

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
