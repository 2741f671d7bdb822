#pragma once

#include <cstdint>
#include <ctime>

// Time stamps in the packed form of DOS directory entries.
namespace platform {

struct DosStamp {
  std::uint16_t time = 0;  // bits 15-11 hours, 10-5 minutes, 4-0 seconds / 2
  std::uint16_t date = 0;  // bits 15-9 years since 1980, 8-5 month, 4-0 day
  bool operator==(const DosStamp&) const = default;
};

// Years before 1980 give 1980-01-01 00:00, years after 2107 give 2107-12-31 23:58.
DosStamp dos_stamp(const std::tm& local);

// The stamp of a host time, in local time.
DosStamp dos_stamp_of(std::time_t time);

}  // namespace platform
