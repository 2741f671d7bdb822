#pragma once

#include <string_view>

#include "platform/errors/error_numbers.h"

namespace io {

// The program's error numbers, named in platform/errors/error_numbers.h.
namespace err = platform::err;

// The message text of an error number; "Unprintable error" for a number without one.
// The returned view is NUL-terminated.
std::string_view error_message(int number);

}  // namespace io
