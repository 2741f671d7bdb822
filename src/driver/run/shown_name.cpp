/*
 * Copies a name byte by byte for the terminal, putting "?" for control characters.
 */
#include "driver/run/shown_name.h"

namespace driver {

std::string console_name(std::string_view name) {
  std::string shown;
  shown.reserve(name.size());
  for (std::size_t at = 0; at < name.size(); ++at) {
    const auto byte = static_cast<unsigned char>(name[at]);
    const bool c1_control = byte == 0xC2 && at + 1 < name.size() &&
                            static_cast<unsigned char>(name[at + 1]) >= 0x80 &&
                            static_cast<unsigned char>(name[at + 1]) <= 0x9F;
    // Skips the second byte of the pair, so C2h 85h becomes one "?" with no stray 85h after it.
    if (c1_control) ++at;
    shown += byte < 0x20 || byte == 0x7F || c1_control ? '?' : static_cast<char>(byte);
  }
  return shown;
}

}  // namespace driver
