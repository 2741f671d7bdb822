#pragma once

#include <optional>

#include "platform/terminal/keys.h"

namespace platform {

// Turns the bytes of a redirected standard input into keys, one byte a key, without escape
// sequences. CR, LF and the pair CR LF each give one Enter: host text files end their lines
// with LF, DOS ones with CR LF.
class RedirectedKeys {
 public:
  static constexpr int end_of_input = -1;

  // The key for the next `byte` (0 to 255, or end_of_input); nothing for the LF of a CR LF.
  std::optional<Key> feed(int byte);

 private:
  bool after_cr_ = false;
};

}  // namespace platform
