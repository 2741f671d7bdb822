// Scans a directory of 10,000 entries and one of 256 with DIRLIST "*.*" (both hand out 256
// rows), then opens every listed file, as a run of prnbar does before it prints, and lists the
// same directory with `ls -a` (LC_ALL=C, so it sorts bytes as the scan does), a process of its
// own whose time includes its start. Each run uses directories that no scan has seen yet, the
// two sizes interleaved, and then scans each once more; medians, minima and maxima are shown,
// and ratios are taken run by run.
//
//   dirlist_bench [RUNS]   (default 5)

#include <stdlib.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_child.h"
#include "bench_samples.h"
#include "dosservices/dirlist.h"
#include "io/channels/channels.h"
#include "io/session.h"
#include "platform/drive/drive.h"
#include "platform/machine.h"

namespace {

namespace fs = std::filesystem;

constexpr std::array<int, 2> entry_counts{256, 10000};
constexpr std::int16_t directory_bit = 0x10;

// Most names are long ones that need aliases, one in ten is a valid 8.3 name.
void make_directory(const fs::path& path, int entries) {
  fs::create_directory(path);
  for (int i = 0; i < entries; ++i) {
    const std::string file = i % 10 == 0 ? "F" + std::to_string(i) + ".TXT"
                                         : "Long File Name Number " + std::to_string(i) + ".source";
    std::ofstream(path / file) << i;
  }
}

std::string directory_name(int entries, int run) {
  return "N" + std::to_string(entries) + "_" + std::to_string(run);
}

double milliseconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

struct Lists {
  std::array<std::string, 513> names, extensions, dates, times;
  std::array<std::int16_t, 513> attributes{};
  std::array<double, 513> sizes{};
  std::int16_t count = 0;
};

// Times the scan of `directory`, then the opens of the files it listed ("." and ".." are
// directories); false when a listed file does not open or the scan did not give 256 rows.
bool scan_and_open(dosservices::DosServices& doscalls, const std::string& directory,
                   double& scan_ms, double& open_ms) {
  io::Session session(doscalls.machine());
  Lists lists;
  auto start = std::chrono::steady_clock::now();
  dosservices::DIRLIST(doscalls, directory + "\\*.*", lists.names, lists.extensions,
                       lists.attributes, lists.sizes, lists.dates, lists.times, lists.count);
  scan_ms = milliseconds_since(start);
  start = std::chrono::steady_clock::now();
  int files = 0, opened = 0;
  for (int i = 1; i <= lists.count; ++i) {
    if (lists.attributes[static_cast<std::size_t>(i)] & directory_bit) continue;
    ++files;
    const std::string& extension = lists.extensions[static_cast<std::size_t>(i)];
    const std::string name = directory + "\\" + lists.names[static_cast<std::size_t>(i)] +
                             (extension.empty() ? "" : "." + extension);
    try {
      io::open_source_file(session, io::source_channel, name);
      io::close_channel(session, io::source_channel);
      ++opened;
    } catch (const std::exception&) {
      std::printf("cannot open %s\n", name.c_str());
    }
  }
  open_ms = milliseconds_since(start);
  return lists.count == 256 && opened == files;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  char name[] = "/tmp/PBXXXXXX";
  if (!mkdtemp(name)) return 1;
  const fs::path root = name;
  const fs::path previous = fs::current_path();
  for (int run = 0; run < runs; ++run) {
    for (const int entries : entry_counts)
      make_directory(root / directory_name(entries, run), entries);
  }
  fs::current_path(root);
  platform::Machine machine(platform::real_host(), platform::parse_printer_target(""));
  dosservices::DosServices doscalls(machine);

  std::array<bench::Samples, 2> scans, opens, rescans, listings;
  bool ok = true;
  for (int run = 0; run < runs; ++run) {
    for (int step = 0; step < 2; ++step) {
      const std::size_t which = static_cast<std::size_t>((run + step) % 2);  // alternate the order
      double scan_ms = 0, open_ms = 0;
      // ls before the scan on even runs, after it on odd ones, so neither always finds the
      // directory freshly touched.
      const auto list = [&] {
        const bench::ChildRun ls =
            bench::run_child({"ls", "-a", directory_name(entry_counts[which], run)}, root.string(),
                             "/dev/null", {"LC_ALL=C"});
        ok = ls.status == 0 && ok;
        listings[which].seconds.push_back(ls.seconds * 1000);
      };
      if (run % 2 == 0) list();
      ok =
          scan_and_open(doscalls, directory_name(entry_counts[which], run), scan_ms, open_ms) && ok;
      scans[which].seconds.push_back(scan_ms);
      opens[which].seconds.push_back(open_ms);
      if (run % 2 != 0) list();
      // The same directory again, now that the drive has seen it.
      ok =
          scan_and_open(doscalls, directory_name(entry_counts[which], run), scan_ms, open_ms) && ok;
      rescans[which].seconds.push_back(scan_ms);
    }
  }
  std::printf(
      "%d runs, each on directories not scanned before, then once more; median (min to max) ms\n",
      runs);
  const auto spread = [](const bench::Samples& samples) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f (%.2f-%.2f)", samples.median(), samples.min(),
                  samples.max());
    return std::string(text);
  };
  std::printf("  %-8s %22s %22s %22s %22s\n", "entries", "DIRLIST", "open listed files",
              "DIRLIST again", "ls -a");
  for (std::size_t i = 0; i < entry_counts.size(); ++i) {
    std::printf("  %-8d %22s %22s %22s %22s\n", entry_counts[i], spread(scans[i]).c_str(),
                spread(opens[i]).c_str(), spread(rescans[i]).c_str(), spread(listings[i]).c_str());
  }
  const bench::Samples to_ls = bench::paired_ratios(scans[1], listings[1]);
  std::printf("  10,000-entry scan / ls -a of it: %.2fx (%.2f to %.2f)  goal <= 1.50x  %s\n",
              to_ls.median(), to_ls.min(), to_ls.max(), to_ls.median() <= 1.5 ? "met" : "NOT met");
  const bench::Samples by_size = bench::paired_ratios(scans[1], scans[0]);
  std::printf("  10,000-entry scan / 256-entry scan: %.2fx (%.2f to %.2f)\n", by_size.median(),
              by_size.min(), by_size.max());
  std::printf("  scan and opens, 10,000 / 256: %.2fx\n",
              (scans[1].median() + opens[1].median()) / (scans[0].median() + opens[0].median()));
  std::printf("  the second scan, 10,000 / 256: %.2fx\n",
              rescans[1].median() / rescans[0].median());
  if (!ok) std::printf("a scan FAILED: fewer than 256 rows, or a listed file did not open\n");

  fs::current_path(previous);
  fs::remove_all(root);
  return ok ? 0 : 1;
}
