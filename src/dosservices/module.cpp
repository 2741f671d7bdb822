/*
 * Ties the services to one machine and reserves each text in its data segment once, at first use,
 * so its offset stays the same.
 */
#include "dosservices/module.h"

#include "platform/machine.h"

namespace dosservices {

DosServices::DosServices(platform::Machine& machine) : machine_(machine) {}

const AddressedText& DosServices::text(std::optional<AddressedText>& slot, std::size_t size) {
  if (!slot) slot.emplace(machine().segment, size);
  return *slot;
}

}  // namespace dosservices
