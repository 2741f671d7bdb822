#pragma once

#include <exception>
#include <string_view>

#include "platform/errors/error_numbers.h"
#include "platform/errors/file_failure.h"

// The program's numbered errors: the one exception type, the message text of each number, and
// the number that a failed channel request raises for the host's failure.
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

// The error numbers of failed channel requests. A character device (the printer, a pipe, a
// socket) and a disk file report the same host failure under different numbers.

// A failed read, write or close.
int transfer_error(platform::FileFailure failure, bool character_device);
// A write of which the host took fewer bytes than it was given, without naming a failure.
int short_write_error(bool character_device);
// A source file that could not be opened.
int source_open_error(platform::FileFailure failure);
// A printer port that could not be opened.
int printer_open_error(platform::FileFailure failure);

}  // namespace io
