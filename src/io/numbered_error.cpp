/*
 * Throws error numbers as exceptions and looks up their message on demand.
 */
#include "io/numbered_error.h"

#include "io/error_messages.h"

namespace io {

const char* NumberedError::what() const noexcept { return error_message(number_).data(); }

void raise_error(int number) { throw NumberedError(number); }

}  // namespace io
