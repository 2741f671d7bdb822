#pragma once

#include <exception>
#include <string_view>

#include "platform/errors/error_numbers.h"

namespace io {

// The program's error numbers, named in platform/errors/error_numbers.h.
namespace err = platform::err;

// The message text of an error number; "Unprintable error" for a number without one.
// The returned view is NUL-terminated.
std::string_view error_message(int number);

// The one exception type of the program: a failure carries its error number (1 to 255).
// The driver's active trap decides what happens to it.
class NumberedError : public std::exception {
 public:
  explicit NumberedError(int number) noexcept : number_(number) {}
  int number() const noexcept { return number_; }
  const char* what() const noexcept override;

 private:
  int number_;
};

// Raises error `number`; never returns.
[[noreturn]] void raise_error(int number);

}  // namespace io
