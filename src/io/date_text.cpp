/*
 * Formats the platform clock's current date with zero-padded fields, so 5 March 2024 gives
 * 03-05-2024.
 */
#include "io/date_text.h"

#include <cstdio>

#include "platform/clock.h"

namespace io {

std::string date_text() {
  const platform::LocalDate today = platform::clock().today();
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", today.month, today.day, today.year);
  return text;
}

}  // namespace io
