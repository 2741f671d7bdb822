#include "platform/entries/dos_time.h"

namespace platform {

DosStamp dos_stamp(const std::tm& local) {
  const int year = local.tm_year + 1900;
  if (year < 1980) return {0, (1 << 5) | 1};
  if (year > 2107) return {(23 << 11) | (58 << 5), (127 << 9) | (12 << 5) | 31};
  const int seconds = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second
  DosStamp stamp;
  stamp.time =
      static_cast<std::uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (seconds / 2));
  stamp.date =
      static_cast<std::uint16_t>(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
  return stamp;
}

DosStamp dos_stamp_of(std::time_t time) {
  std::tm local{};
  if (!localtime_r(&time, &local)) {
    // Beyond the host's calendar: clamped like any year outside the DOS range.
    local.tm_year = time < 0 ? 0 : 300;
  }
  return dos_stamp(local);
}

}  // namespace platform
