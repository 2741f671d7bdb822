/*
 * Formats a time as local ISO 8601 text, or gives an empty string when the conversion fails.
 */
#include "render/output/document_info.h"

#include <cstdio>
#include <cstdlib>

#include "posix/local_time.h"

namespace render {

std::string pdf_date(std::time_t when) {
  const std::optional<posix::LocalTime> local = posix::local_time(when);
  if (!local) return {};
  char text[64];
  const long offset_minutes = local->offset_from_utc / 60;
  // The sign is printed apart because -30 minutes divided by 60 is 0, which would lose it.
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld", local->year,
                local->month, local->day, local->hour, local->minute, local->second,
                offset_minutes < 0 ? '-' : '+', std::labs(offset_minutes) / 60,
                std::labs(offset_minutes) % 60);
  return text;
}

}  // namespace render
