/*
 * Turns the exception being handled into an error number for TRAPERR; it rethrows to learn the
 * type, so it must be called from inside a handler.
 */
#include "dosservices/traperr.h"

#include <exception>
#include <new>
#include <stdexcept>

namespace dosservices {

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
