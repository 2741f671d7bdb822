#include "dosservices/dirlist.h"

#include <algorithm>

#include "dosservices/dirscan.h"
#include "dosservices/traperr.h"

namespace dosservices {
namespace {

constexpr std::size_t name_field_offset = 9;  // in a DIRENTRY
constexpr std::size_t name_field_size = 13;

unsigned byte_at(const std::string& entry, std::size_t index) {
  return index < entry.size() ? static_cast<unsigned char>(entry[index]) : 0;
}

// "00" followed by the digits of `value`, of which the last two are kept.
std::string two_digit_text(unsigned value) {
  const std::string text = "00" + std::to_string(value);
  return text.substr(text.size() - 2);
}

std::string time_text(unsigned t) {
  const unsigned hours = t / 2048;
  const unsigned minutes = (t - hours * 2048) / 32;
  return two_digit_text(hours) + ":" + two_digit_text(minutes);
}

std::string date_text(unsigned d) {
  const unsigned year_field = d / 512;
  const unsigned month = (d - year_field * 512) / 32;
  const unsigned day = d - year_field * 512 - month * 32;
  const std::string year = std::to_string(year_field + 1980);
  return two_digit_text(month) + "-" + two_digit_text(day) + "-" + year.substr(year.size() - 2);
}

}  // namespace

void DIRLIST(std::string_view filespec, std::span<std::string> names,
             std::span<std::string> extensions, std::span<std::int16_t> attributes,
             std::span<double> sizes, std::span<std::string> dates, std::span<std::string> times,
             std::int16_t& count) {
  TRAPERR = 0;
  std::int16_t found = 0;
  DIRSCAN(filespec, ENTRYLIST, found);
  if (TRAPERR != 0 || found == 0) return;
  const std::size_t slots = std::min({names.size(), extensions.size(), attributes.size(), sizes.size(),
                                      dates.size(), times.size()});
  if (slots < 2) return;
  const std::size_t rows = std::min<std::size_t>(static_cast<std::size_t>(found), slots - 1);
  count = static_cast<std::int16_t>(rows);

  for (std::size_t i = 1; i <= rows; ++i) {
    const std::string& entry = ENTRYLIST[i];
    std::string name;
    trapped([&] {
      name = entry.size() > name_field_offset ? entry.substr(name_field_offset, name_field_size) : "";
      name = name.substr(0, name.find('\0'));
    });
    trapped([&] {
      const std::size_t point = name.find('.');
      names[i] = name.substr(0, point);
      extensions[i] = point == std::string::npos ? "" : name.substr(point + 1);
    });
    attributes[i] = static_cast<std::int16_t>(byte_at(entry, 0));
    sizes[i] = static_cast<double>(byte_at(entry, 5) | (byte_at(entry, 6) << 8) | (byte_at(entry, 7) << 16) |
                                   (std::uint32_t{byte_at(entry, 8)} << 24));
    trapped([&] { times[i] = time_text(byte_at(entry, 2) * 256 + byte_at(entry, 1)); });
    trapped([&] { dates[i] = date_text(byte_at(entry, 4) * 256 + byte_at(entry, 3)); });
  }
}

}  // namespace dosservices
