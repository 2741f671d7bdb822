/*
 * Runs DIRSCAN into the module's ENTRYLIST, then decodes each raw entry into one row spread over
 * six parallel lists. Rows start at slot 1, so the shortest list, less its slot 0, limits how many
 * are written. An error that the scan leaves in TRAPERR ends the call before the count or a list
 * is touched. The longer overload does the work; the shorter one discards left_out.
 */
#include "dosservices/dirlist.h"

#include <algorithm>

#include "dosservices/dirscan.h"
#include "dosservices/dos_services.h"
#include "platform/entries/find_data_area.h"

namespace dosservices {
namespace {

namespace layout = platform::find_layout;

// The places of the fields within a DIRENTRY.
constexpr std::size_t attribute_at = layout::in_entry(layout::attribute);
constexpr std::size_t time_at = layout::in_entry(layout::time);
constexpr std::size_t date_at = layout::in_entry(layout::date);
constexpr std::size_t size_at = layout::in_entry(layout::size);
constexpr std::size_t name_at = layout::in_entry(layout::name);

// An index past the end reads as 0, so fields missing from a short entry decode as zeros.
unsigned byte_at(const std::string& entry, std::size_t index) {
  return index < entry.size() ? static_cast<unsigned char>(entry[index]) : 0;
}

// "00" followed by the digits of `value`, of which the last two are kept.
std::string two_digit_text(unsigned value) {
  // The prefix guarantees at least three characters, so the cut below cannot underflow: 7 becomes
  // "007", then "07".
  const std::string text = "00" + std::to_string(value);
  return text.substr(text.size() - 2);
}

// Hours are the top five bits, minutes the next six; the rest is dropped. 27424 is 13 * 2048 + 25
// * 32, giving "13:25".
std::string time_text(unsigned t) {
  const unsigned hours = t / 2048;
  const unsigned minutes = (t - hours * 2048) / 32;
  return two_digit_text(hours) + ":" + two_digit_text(minutes);
}

// 22639 is 44 * 512 + 3 * 32 + 15: year 1980 + 44, month 3, day 15, giving "03-15-24".
std::string date_text(unsigned d) {
  const unsigned year_field = d / 512;
  const unsigned month = (d - year_field * 512) / 32;
  const unsigned day = d - year_field * 512 - month * 32;
  const std::string year = std::to_string(year_field + 1980);
  return two_digit_text(month) + "-" + two_digit_text(day) + "-" + year.substr(year.size() - 2);
}

}  // namespace

void DIRLIST(DosServices& m, std::string_view filespec, RowList<std::string> names,
             RowList<std::string> extensions, RowList<std::int16_t> attributes,
             RowList<double> sizes, RowList<std::string> dates, RowList<std::string> times,
             std::int16_t& count, std::int32_t& left_out) {
  m.TRAPERR = 0;
  left_out = 0;
  // DIRSCAN zeroes the count it is given, so a local one spares the caller's when nothing matches.
  std::int16_t found = 0;
  std::int32_t scan_left_out = 0;
  DIRSCAN(m, filespec, m.ENTRYLIST, found, scan_left_out);
  if (m.TRAPERR != 0) return;
  const std::size_t slots = std::min({names.size(), extensions.size(), attributes.size(),
                                      sizes.size(), dates.size(), times.size()});
  // Below two slots there is no room for a row, and an empty list would make slots - 1 wrap round.
  // With 10 found and 5 slots, 4 rows are written and 6 added to left_out.
  const std::size_t rows =
      std::min<std::size_t>(static_cast<std::size_t>(found), slots < 2 ? 0 : slots - 1);
  left_out = scan_left_out + static_cast<std::int32_t>(static_cast<std::size_t>(found) - rows);
  if (rows == 0) return;
  count = static_cast<std::int16_t>(rows);

  for (std::size_t i = 1; i <= rows; ++i) {
    const std::string& entry = m.ENTRYLIST[i];
    std::string name;
    trapped(m, [&] {
      name = entry.size() > name_at ? entry.substr(name_at, layout::name_size) : "";
      name = name.substr(0, name.find('\0'));
    });
    trapped(m, [&] {
      const std::size_t point = name.find('.');
      names[i] = name.substr(0, point);
      extensions[i] = point == std::string::npos ? "" : name.substr(point + 1);
    });
    attributes[i] = static_cast<std::int16_t>(byte_at(entry, attribute_at));
    // Four bytes, lowest first, joined as unsigned; a double holds every such value exactly, also
    // from 2 GB up.
    sizes[i] = static_cast<double>(byte_at(entry, size_at) | (byte_at(entry, size_at + 1) << 8) |
                                   (byte_at(entry, size_at + 2) << 16) |
                                   (std::uint32_t{byte_at(entry, size_at + 3)} << 24));
    trapped(m, [&] {
      times[i] = time_text(byte_at(entry, time_at + 1) * 256 + byte_at(entry, time_at));
    });
    trapped(m, [&] {
      dates[i] = date_text(byte_at(entry, date_at + 1) * 256 + byte_at(entry, date_at));
    });
  }
}

void DIRLIST(DosServices& module, std::string_view filespec, RowList<std::string> names,
             RowList<std::string> extensions, RowList<std::int16_t> attributes,
             RowList<double> sizes, RowList<std::string> dates, RowList<std::string> times,
             std::int16_t& count) {
  std::int32_t left_out = 0;
  DIRLIST(module, filespec, names, extensions, attributes, sizes, dates, times, count, left_out);
}

}  // namespace dosservices
