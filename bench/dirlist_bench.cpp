// Lists a directory of 10,000 entries, most of them long names that need aliases, through the
// DOS find services of drive C:, then lists it with DIRLIST and opens names by path lookup.
#include <stdlib.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "dosservices/dirlist.h"
#include "platform/drive.h"
#include "platform/data_segment.h"
#include "platform/drive.h"
#include "platform/interrupts.h"

namespace {

constexpr int entry_count = 10000;

double milliseconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

platform::Registers dos(std::uint16_t ax, std::uint16_t cx = 0, std::uint16_t dx = 0) {
  platform::Registers r;
  r.ax = ax;
  r.cx = cx;
  r.dx = dx;
  r.ds = platform::DataSegment::segment;
  platform::interrupts().interrupt(0x21, r);
  return r;
}

// Find First and Find Next over every entry; gives the number found.
int find_all(std::uint16_t search_offset) {
  int found = 0;
  for (platform::Registers r = dos(0x4E00, 0xFF, search_offset); (r.flags & platform::carry_flag) == 0;
       r = dos(0x4F00)) {
    ++found;
  }
  return found;
}

}  // namespace

int main() {
  char name[] = "/tmp/PBXXXXXX";
  if (!mkdtemp(name)) return 1;
  const std::filesystem::path root = name;
  const std::filesystem::path previous = std::filesystem::current_path();
  for (int i = 0; i < entry_count; ++i) {
    const std::string file = i % 10 == 0 ? "F" + std::to_string(i) + ".TXT"
                                         : "Long File Name Number " + std::to_string(i) + ".source";
    std::ofstream(root / file) << i;
  }
  std::filesystem::current_path(root);
  platform::restart_drive();

  const std::uint16_t search_offset = platform::data_segment().allocate(16);
  platform::data_segment().write(search_offset, std::string("*.*") + '\0');
  auto start = std::chrono::steady_clock::now();
  const int cold = find_all(search_offset);
  const double cold_ms = milliseconds_since(start);
  start = std::chrono::steady_clock::now();
  const int warm = find_all(search_offset);
  const double warm_ms = milliseconds_since(start);

  std::array<std::string, 513> names, extensions, dates, times;
  std::array<std::int16_t, 513> attributes{};
  std::array<double, 513> sizes{};
  std::int16_t count = 0;
  start = std::chrono::steady_clock::now();
  dosservices::DIRLIST("*.*", names, extensions, attributes, sizes, dates, times, count);
  const double dirlist_ms = milliseconds_since(start);

  start = std::chrono::steady_clock::now();
  int opened = 0;
  for (int i = 1; i <= count; ++i) {
    const std::string path = extensions[i].empty() ? names[i] : names[i] + "." + extensions[i];
    opened += platform::drive().resolve(path).status == platform::ResolvedPath::Status::found;
  }
  const double resolve_ms = milliseconds_since(start);

  std::printf("find first/next, %d entries, first scan: %.1f ms\n", cold, cold_ms);
  std::printf("find first/next, %d entries, second scan: %.1f ms\n", warm, warm_ms);
  std::printf("DIRLIST, %d rows: %.1f ms\n", count, dirlist_ms);
  std::printf("drive lookups of the %d listed names (%d found): %.1f ms\n", count, opened, resolve_ms);

  std::filesystem::current_path(previous);
  std::filesystem::remove_all(root);
  // Every entry, "." and ".." included; every listed name but "." (no name) opens.
  return cold == entry_count + 2 && warm == cold && opened == count - 1 ? 0 : 1;
}
