#pragma once

#include "io/numbered_error.h"

namespace support {

// The number of the error that `operation` raises; 0 when it raises none.
template <typename Operation>
int error_number_of(Operation operation) {
  try {
    operation();
  } catch (const io::NumberedError& error) {
    return error.number();
  }
  return 0;
}

}  // namespace support
