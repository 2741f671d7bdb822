#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "dosservices/dirlist.h"

namespace support {

// One decoded row of DIRLIST.
struct ListRow {
  std::string name;
  std::string extension;
  int attribute = 0;
  double size = 0;
  std::string date;
  std::string time;
  bool operator==(const ListRow&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const ListRow& row) {
  return out << '{' << row.name << '|' << row.extension << '|' << row.attribute << '|' << row.size
             << '|' << row.date << '|' << row.time << '}';
}

// The driver's six lists of 513 slots and its count, every slot marked so that a write shows.
struct DriverLists {
  static constexpr std::int16_t unset_count = -7;

  DriverLists() {
    names.fill("unset");
    extensions.fill("unset");
    attributes.fill(-9);
    sizes.fill(-1.0);
    dates.fill("unset");
    times.fill("unset");
  }

  void list(dosservices::DosServices& module, std::string_view filespec) {
    dosservices::DIRLIST(module, filespec, names, extensions, attributes, sizes, dates, times,
                         count, left_out);
  }

  ListRow row(std::size_t i) const {
    return {names[i], extensions[i], attributes[i], sizes[i], dates[i], times[i]};
  }
  std::vector<ListRow> rows() const {
    std::vector<ListRow> result;
    for (int i = 1; i <= count; ++i) result.push_back(row(static_cast<std::size_t>(i)));
    return result;
  }
  // True when slots first to 512 are as the constructor left them.
  bool untouched_from(std::size_t first) const {
    for (std::size_t i = first; i < names.size(); ++i) {
      if (row(i) != ListRow{"unset", "unset", -9, -1.0, "unset", "unset"}) return false;
    }
    return true;
  }
  bool untouched() const { return count == unset_count && untouched_from(0); }

  std::array<std::string, 513> names;
  std::array<std::string, 513> extensions;
  std::array<std::int16_t, 513> attributes;
  std::array<double, 513> sizes;
  std::array<std::string, 513> dates;
  std::array<std::string, 513> times;
  std::int16_t count = unset_count;
  std::int32_t left_out = -1;  // the matches that got no row
};

}  // namespace support
