#include "dosservices/traperr.h"

#include <exception>
#include <new>
#include <stdexcept>

namespace dosservices {

std::int16_t TRAPERR = 0;

std::int16_t caught_error_number() noexcept {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return out_of_memory_error;
  } catch (const std::length_error&) {
    return out_of_memory_error;
  } catch (...) {
    return illegal_function_call_error;
  }
}

}  // namespace dosservices
