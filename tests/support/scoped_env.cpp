/*
 * Saves a variable's earlier state on construction and restores it on destruction; had_value_
 * tells a variable that was empty from one that was unset.
 */
#include "support/scoped_env.h"

#include <stdlib.h>

namespace support {

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
  if (const char* old = getenv(name)) {
    had_value_ = true;
    // Copied, because the setenv or unsetenv below may invalidate the pointer.
    old_value_ = old;
  }
  if (value) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
}

ScopedEnv::~ScopedEnv() {
  if (had_value_) {
    setenv(name_.c_str(), old_value_.c_str(), 1);
  } else {
    unsetenv(name_.c_str());
  }
}

}  // namespace support
