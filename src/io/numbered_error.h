#pragma once

#include <exception>

namespace io {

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
