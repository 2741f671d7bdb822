/*
 * Turns failed checks and failed copies into numbered errors.
 */
#include "io/texts/text_rules.h"

#include <new>
#include <stdexcept>

#include "io/error_messages.h"
#include "io/numbered_error.h"

namespace io {

void require_argument(bool ok) {
  if (!ok) raise_error(err::illegal_function_call);
}

std::string make_text(std::string_view text) {
  try {
    // Throws bad_alloc when memory runs out and length_error beyond the string's maximum size;
    // callers see one error for both.
    return std::string(text);
  } catch (const std::bad_alloc&) {
    raise_error(err::out_of_string_space);
  } catch (const std::length_error&) {
    raise_error(err::out_of_string_space);
  }
}

}  // namespace io
