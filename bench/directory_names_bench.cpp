// The cost of many names in one directory, as a shell's `prnbar *.c` hands them over: the built
// prnbar prints the same 1,000 one-line C files in three ways, interleaved run by run:
//   names/10000  1,000 names, in a directory of 10,000 entries (9,000 others with long names)
//   names/1000   the same 1,000 names, in a directory that holds only them
//   wildcards    four wildcards "dN/*.c" that list the same files from four directories of 250
// Each run prints to a file target; the streams of the three are of one size, since the files
// and the lengths of their names are the same. A directory read once a run makes the first
// case cost about what the second does; reading it again for every name made it grow with
// names times entries. Medians, minima and maxima of the runs, ratios taken run by run, and the
// instructions of one run of each (valgrind, where it is installed), which the machine's load
// does not move.
//
//   directory_names_bench [RUNS]   (default 7)

#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_child.h"
#include "bench_instructions.h"
#include "bench_samples.h"

namespace {

namespace fs = std::filesystem;

constexpr int names = 1000;
constexpr int big_entries = 10000;
constexpr int quarters = 4;

// A valid 8.3 name, so that a wildcard's DOS name is as long as the name given.
std::string wanted(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "f%04d.c", i);
  return name;
}

void write_file(const fs::path& path, const std::string& content) {
  std::ofstream(path) << content;
}

void make_tree(const fs::path& root) {
  for (const char* directory : {"big", "small", "quad"}) fs::create_directory(root / directory);
  for (int q = 0; q < quarters; ++q)
    fs::create_directory(root / "quad" / ("d" + std::to_string(q)));
  for (int i = 0; i < names; ++i) {
    const std::string content = "int f" + std::to_string(i) + ";\n";
    write_file(root / "big" / wanted(i), content);
    write_file(root / "small" / wanted(i), content);
    write_file(root / "quad" / ("d" + std::to_string(i / (names / quarters))) / wanted(i), content);
  }
  // The others need aliases, as most names of a real directory do.
  for (int i = names; i < big_entries; ++i) {
    write_file(root / "big" / ("Another File Of The Tree " + std::to_string(i) + ".txt"), "x\n");
  }
}

struct Case {
  const char* label;
  std::string directory;
  std::vector<std::string> arguments;
  bench::Samples samples;
  long long instructions = -1;
};

std::string spread(const bench::Samples& samples) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f (%.1f-%.1f)", samples.median() * 1000,
                samples.min() * 1000, samples.max() * 1000);
  return text;
}

void report_ratio(const char* what, const Case& a, const Case& b, double goal) {
  const bench::Samples ratios = bench::paired_ratios(a.samples, b.samples);
  std::printf("  %s: %.2fx (%.2f to %.2f)  goal <= %.1fx  %s", what, ratios.median(), ratios.min(),
              ratios.max(), goal, ratios.median() <= goal ? "met" : "NOT met");
  if (a.instructions > 0 && b.instructions > 0) {
    std::printf("; instructions %.2fx",
                static_cast<double>(a.instructions) / static_cast<double>(b.instructions));
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  char name[] = "/tmp/PBXXXXXX";
  if (!mkdtemp(name)) return 1;
  const fs::path root = name;
  make_tree(root);

  std::vector<std::string> listed;
  for (int i = 0; i < names; ++i) listed.push_back(wanted(i));
  std::vector<std::string> wildcards;
  for (int q = 0; q < quarters; ++q) wildcards.push_back("d" + std::to_string(q) + "/*.c");
  const auto command = [](const std::vector<std::string>& files) {
    std::vector<std::string> argv{PRNBAR_BINARY, "-q", "-o", "out.pcl"};
    argv.insert(argv.end(), files.begin(), files.end());
    return argv;
  };
  std::array<Case, 3> cases{{{"names/10000", (root / "big").string(), command(listed), {}, -1},
                             {"names/1000", (root / "small").string(), command(listed), {}, -1},
                             {"wildcards", (root / "quad").string(), command(wildcards), {}, -1}}};

  bool same_size = true;
  for (int run = 0; run < runs; ++run) {
    for (std::size_t step = 0; step < cases.size(); ++step) {
      Case& c = cases[(static_cast<std::size_t>(run) + step) % cases.size()];  // each leads in turn
      const bench::ChildRun child = bench::run_child(c.arguments, c.directory, "/dev/null");
      c.samples.add(child.seconds, child.peak_kib, child.status == 0);
    }
    const auto size = [&](const Case& c) {
      return fs::file_size(fs::path(c.directory) / "out.pcl");
    };
    same_size = same_size && size(cases[0]) == size(cases[1]) && size(cases[1]) == size(cases[2]);
  }
  for (Case& c : cases) {
    c.instructions = bench::count_instructions(c.arguments, c.directory, "/dev/null");
  }

  std::printf("%d runs of 1,000 one-line files printed to a file; median (min to max) ms\n", runs);
  for (const Case& c : cases) {
    std::printf("  %-12s %24s  peak %ld KiB", c.label, spread(c.samples).c_str(),
                c.samples.peak_kib);
    if (c.instructions > 0)
      std::printf("  %.1f M instructions", static_cast<double>(c.instructions) / 1e6);
    std::printf("%s\n", c.samples.ok ? "" : "  FAILED");
  }
  report_ratio("names in 10,000 entries / in 1,000", cases[0], cases[1], 1.2);
  report_ratio("names in 10,000 entries / four wildcards", cases[0], cases[2], 1.5);
  if (!same_size) std::printf("the three streams are NOT of one size\n");

  fs::remove_all(root);
  return cases[0].samples.ok && cases[1].samples.ok && cases[2].samples.ok && same_size ? 0 : 1;
}
