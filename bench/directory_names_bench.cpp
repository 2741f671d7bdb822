// The cost of many names in one directory, as a shell's `prnbar *.c` hands them over: the built
// prnbar prints the same 1,000 one-line C files in three ways, interleaved run by run:
//   names/10000  1,000 names, in a directory of 10,000 entries (9,000 others with long names)
//   names/1000   the same 1,000 names, in a directory that holds only them
//   wildcards    four wildcards "dN/*.c" that list the same files from four directories of 250
// Each run prints to a file target; the streams of the three are of one size, since the files
// and the lengths of their names are the same. A directory read once a run makes the first
// case cost about what the second does; reading it again for every name made it grow with
// names times entries. Medians, minima and maxima of the runs, ratios taken run by run, of the
// wall clock and of the processor time the child used (user and system, from wait4), and the
// instructions of one run of each (valgrind, where it is installed), which the machine's load
// does not move. One round runs before the timed ones, so that no case pays for a cold cache.
//
// Given another build of prnbar, the benchmark runs its three cases too, in the same rounds, and
// gives this build's time against that one's for each case, paired round by round: on a shared
// machine that tells a change from the load better than two runs of the benchmark can.
//
//   directory_names_bench [RUNS [OTHER_PRNBAR]]   (RUNS 15 by default)

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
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
  const char* build;  // "" for this build, "other " for the one given
  const char* label;
  std::string directory;
  std::vector<std::string> arguments;
  bench::Samples samples;
  bench::Samples processor;  // user and system time of each run
  long long instructions = -1;
};

std::string spread(const bench::Samples& samples) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f (%.1f-%.1f)", samples.median() * 1000,
                samples.min() * 1000, samples.max() * 1000);
  return text;
}

// Prints the paired ratio a / b of the wall clock and of the processor time, with a goal when
// `goal` is above 0.
void report_ratio(const std::string& what, const Case& a, const Case& b, double goal) {
  const bench::Samples ratios = bench::paired_ratios(a.samples, b.samples);
  const bench::Samples processor = bench::paired_ratios(a.processor, b.processor);
  std::printf("  %s: %.2fx (%.2f to %.2f)", what.c_str(), ratios.median(), ratios.min(),
              ratios.max());
  if (goal > 0)
    std::printf("  goal <= %.1fx  %s", goal, ratios.median() <= goal ? "met" : "NOT met");
  std::printf("; processor %.2fx (%.2f to %.2f)", processor.median(), processor.min(),
              processor.max());
  if (a.instructions > 0 && b.instructions > 0) {
    std::printf("; instructions %.2fx",
                static_cast<double>(a.instructions) / static_cast<double>(b.instructions));
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  char name[] = "/tmp/PBXXXXXX";
  if (!mkdtemp(name)) return 1;
  const fs::path root = name;
  make_tree(root);

  std::vector<std::string> listed;
  for (int i = 0; i < names; ++i) listed.push_back(wanted(i));
  std::vector<std::string> wildcards;
  for (int q = 0; q < quarters; ++q) wildcards.push_back("d" + std::to_string(q) + "/*.c");
  std::vector<std::string> builds{PRNBAR_BINARY};
  if (argc > 2) builds.emplace_back(argv[2]);
  const auto command = [](const std::string& build, const std::vector<std::string>& files) {
    std::vector<std::string> argv{build, "-q", "-o", "out.pcl"};
    argv.insert(argv.end(), files.begin(), files.end());
    return argv;
  };
  // Three cases a build: names in the large directory, in the small one, and the wildcards.
  std::vector<Case> cases;
  for (const std::string& build : builds) {
    const char* const other = build == builds.front() ? "" : "other ";
    cases.push_back(
        {other, "names/10000", (root / "big").string(), command(build, listed), {}, {}, -1});
    cases.push_back(
        {other, "names/1000", (root / "small").string(), command(build, listed), {}, {}, -1});
    cases.push_back(
        {other, "wildcards", (root / "quad").string(), command(build, wildcards), {}, {}, -1});
  }

  for (const Case& c : cases) bench::run_child(c.arguments, c.directory, "/dev/null");
  bool same_size = true;
  for (int run = 0; run < runs; ++run) {
    for (std::size_t step = 0; step < cases.size(); ++step) {
      Case& c = cases[(static_cast<std::size_t>(run) + step) % cases.size()];  // each leads in turn
      const bench::ChildRun child = bench::run_child(c.arguments, c.directory, "/dev/null");
      c.samples.add(child.seconds, child.peak_kib, child.status == 0);
      c.processor.add(child.cpu_seconds, 0, true);
      const std::uintmax_t size = fs::file_size(fs::path(c.directory) / "out.pcl");
      same_size = same_size && size == fs::file_size(fs::path(cases[0].directory) / "out.pcl");
    }
  }
  for (Case& c : cases) {
    c.instructions = bench::count_instructions(c.arguments, c.directory, "/dev/null");
  }

  std::printf(
      "%d runs of 1,000 one-line files printed to a file; median (min to max) ms, wall clock and "
      "processor\n",
      runs);
  bool ok = same_size;
  for (const Case& c : cases) {
    std::printf("  %-18s %22s  processor %22s  peak %ld KiB",
                (std::string(c.build) + c.label).c_str(), spread(c.samples).c_str(),
                spread(c.processor).c_str(), c.samples.peak_kib);
    if (c.instructions > 0)
      std::printf("  %.1f M instructions", static_cast<double>(c.instructions) / 1e6);
    std::printf("%s\n", c.samples.ok ? "" : "  FAILED");
    ok = ok && c.samples.ok;
  }
  for (std::size_t b = 0; b < cases.size(); b += 3) {
    const std::string build = cases[b].build;
    report_ratio(build + "names in 10,000 entries / in 1,000", cases[b], cases[b + 1], 1.2);
    report_ratio(build + "names in 10,000 entries / four wildcards", cases[b], cases[b + 2], 1.5);
  }
  for (std::size_t i = 3; i < cases.size(); ++i)
    report_ratio(std::string(cases[i - 3].label) + ": this build / the other", cases[i - 3],
                 cases[i], 0);
  if (!same_size) std::printf("the streams are NOT all of one size\n");

  fs::remove_all(root);
  return ok ? 0 : 1;
}
