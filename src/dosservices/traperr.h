#pragma once

#include <cstdint>

#include "dosservices/module.h"
#include "platform/errors/error_numbers.h"

// The error capture of the DOS services module: each routine sets its module's TRAPERR to 0 on
// entry; an error raised in one of its steps is recorded there and the routine goes on with the
// next step.
namespace dosservices {

// The error number of the exception being handled: 14 for memory or text space exhausted,
// 5 for anything else.
std::int16_t caught_error_number() noexcept;

// Runs one step under the module trap; a failing step has no further effect.
template <typename Step>
void trapped(DosServices& module, Step&& step) noexcept {
  try {
    step();
  } catch (...) {
    module.TRAPERR = caught_error_number();
  }
}

}  // namespace dosservices
