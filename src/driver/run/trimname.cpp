/*
 * Shortens the view first, so only the kept bytes are copied.
 */
#include "driver/run/trimname.h"

namespace driver {

std::string TRIMNAME(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
  return std::string(text);
}

}  // namespace driver
