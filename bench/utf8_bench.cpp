// Prints text of each kind of UTF-8 a source holds (CJK, accented letters PC-8 lacks, accented
// letters it has, box drawing, C lines with one UTF-8 comment each) beside plain ASCII text of
// the same line lengths, through prnbar, and the same UTF-8 texts through the program with its
// UTF-8 windows left out (`prnbar_character_loop`, every character through the loop) and with the
// AVX2 windows alone (`prnbar_avx2_windows`, as on a processor without AVX-512). It checks that
// all write the same stream to a file, then times them on /dev/null, a device written in
// place, so that the time of a job's end on a disk file does not blur the conversion's. The cases
// run interleaved, RUNS rounds (at least 5); each ratio is the median of the ratios taken round by
// round. Where valgrind is installed it also counts each case's instructions, which do not move
// with the machine's load.
//
//   utf8_bench [RUNS [MEGABYTES]]   (default: 7 rounds of 10 MB texts)

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_child.h"
#include "bench_instructions.h"
#include "bench_sinks.h"
#include "bench_source.h"

#ifndef PRNBAR_BINARY
#error "build with PRNBAR_BINARY set to the path of the prnbar program"
#endif
#ifndef CHARACTER_LOOP_BINARY
#error "build with CHARACTER_LOOP_BINARY set to the path of prnbar without its UTF-8 windows"
#endif
#ifndef AVX2_WINDOWS_BINARY
#error "build with AVX2_WINDOWS_BINARY set to the path of prnbar with its AVX2 windows alone"
#endif

namespace {

namespace fs = std::filesystem;
using bench::Samples;
using bench::TextKind;

struct Kind {
  TextKind kind;
  const char* name;
  const char* file;
  double goal_over_ascii;  // 0: none
};
constexpr Kind kinds[] = {
    {TextKind::cjk, "CJK", "CJK.TXT", 3.0},
    {TextKind::accents_pc8_lacks, "letters PC-8 lacks", "LACKS.TXT", 0},
    {TextKind::accents_pc8_has, "letters PC-8 has", "HAS.TXT", 0},
    {TextKind::box_drawing, "box drawing", "BOX.TXT", 1.4},
    {TextKind::c_with_utf8_comments, "C, a UTF-8 comment a line", "COMMENTS.C", 0},
};
constexpr std::size_t kind_count = std::size(kinds);

// The cases: each kind through the fastest windows, the AVX2 windows and the loop, then the ASCII
// text.
constexpr std::size_t ways = 3;
constexpr std::size_t case_count = ways * kind_count + 1;
constexpr std::size_t ascii_case = ways * kind_count;
std::size_t windows_case(std::size_t k) { return ways * k; }
std::size_t avx2_case(std::size_t k) { return ways * k + 1; }
std::size_t loop_case(std::size_t k) { return ways * k + 2; }
const char* const binaries[ways] = {PRNBAR_BINARY, AVX2_WINDOWS_BINARY, CHARACTER_LOOP_BINARY};
const char* const way_names[ways] = {", windows", ", AVX2 windows", ", loop"};

struct Bench {
  std::string directory;

  std::string file_of(std::size_t c) const {
    return c == ascii_case ? "ASCII.TXT" : kinds[c / ways].file;
  }
  std::vector<std::string> argv_of(std::size_t c) const {
    return {c == ascii_case ? PRNBAR_BINARY : binaries[c % ways], file_of(c)};
  }
  bench::ChildRun run(std::size_t c, const std::string& out) const {
    return bench::run_child(argv_of(c), directory, directory + "/console.txt",
                            {"PRNBAR_LPT1=" + out});
  }
};

std::string case_name(std::size_t c) {
  if (c == ascii_case) return "ASCII text";
  return std::string(kinds[c / ways].name) + way_names[c % ways];
}

void print_ratio(const std::string& what, const Samples& a, const Samples& b, const Samples& cpu_a,
                 const Samples& cpu_b, double goal) {
  const Samples ratios = bench::paired_ratios(a, b);
  const Samples cpu_ratios = bench::paired_ratios(cpu_a, cpu_b);
  std::printf("  %-40s %6.2fx (%.2f to %.2f)", what.c_str(), ratios.median(), ratios.min(),
              ratios.max());
  if (goal > 0)
    std::printf("  goal <= %.2fx  %-8s", goal, ratios.median() <= goal ? "met" : "NOT met");
  std::printf("  processor %.2fx\n", cpu_ratios.median());
}

// valgrind shows the program a processor without AVX-512, which then takes its AVX2 windows.
bool processor_has_avx512() {
#if defined(__x86_64__) || defined(__i386__)
  return __builtin_cpu_supports("avx512vbmi2");
#else
  return false;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = std::max(5, argc > 1 ? std::atoi(argv[1]) : 7);
  const std::size_t megabytes = argc > 2 ? std::max(1ul, std::strtoul(argv[2], nullptr, 10)) : 10;

  char name[] = "/tmp/PBUTF8XXXXXX";
  if (!::mkdtemp(name)) return 1;
  Bench bench;
  bench.directory = name;
  bool all_same = true;
  std::size_t lines[case_count] = {};
  for (std::size_t c = 0; c < case_count; c += ways) {
    const TextKind kind = c == ascii_case ? TextKind::ascii : kinds[c / ways].kind;
    lines[c] = bench::write_text((bench.directory + "/" + bench.file_of(c)).c_str(),
                                 megabytes * 1'000'000, kind);
    for (std::size_t way = 1; c != ascii_case && way < ways; ++way) lines[c + way] = lines[c];
  }
  // Both windows and the loop write the same stream.
  for (std::size_t k = 0; k < kind_count; ++k) {
    const bool ok = bench.run(windows_case(k), "windows.pcl").status == 0 &&
                    bench.run(avx2_case(k), "avx2.pcl").status == 0 &&
                    bench.run(loop_case(k), "loop.pcl").status == 0;
    const auto loop_digest = bench::digest_of_file(bench.directory + "/loop.pcl");
    const bool same = ok &&
                      bench::digest_of_file(bench.directory + "/windows.pcl") == loop_digest &&
                      bench::digest_of_file(bench.directory + "/avx2.pcl") == loop_digest;
    if (!same)
      std::printf("%s: a windows' stream DIFFERS from the loop's, or a run failed\n",
                  kinds[k].name);
    all_same = all_same && same;
  }

  Samples times[case_count], cpu[case_count];
  for (int r = 0; r < runs; ++r) {
    for (std::size_t step = 0; step < case_count; ++step) {
      const std::size_t c = (static_cast<std::size_t>(r) + step) % case_count;
      const bench::ChildRun run = bench.run(c, "/dev/null");
      times[c].add(run.seconds, run.peak_kib, run.status == 0);
      cpu[c].add(run.cpu_seconds, 0, true);
    }
  }
  long long instructions[case_count];
  for (std::size_t c = 0; c < case_count; ++c) {
    instructions[c] =
        bench::count_instructions(bench.argv_of(c), bench.directory,
                                  bench.directory + "/console.txt", {"PRNBAR_LPT1=/dev/null"});
  }

  std::printf("%zu MB of text of each kind to /dev/null, %d rounds\n", megabytes, runs);
  std::printf("  %-40s %8s %8s %8s %8s %10s %12s %9s\n", "case", "median s", "min s", "max s",
              "cpu s", "peak KiB", "instructions", "a line");
  bool all_ok = true;
  for (std::size_t c = 0; c < case_count; ++c) {
    all_ok = all_ok && times[c].ok;
    std::printf("  %-40s %8.3f %8.3f %8.3f %8.3f %10ld", case_name(c).c_str(), times[c].median(),
                times[c].min(), times[c].max(), cpu[c].median(), times[c].peak_kib);
    if (instructions[c] >= 0) {
      std::printf(" %10.1f M %9.1f\n", static_cast<double>(instructions[c]) / 1e6,
                  static_cast<double>(instructions[c]) / static_cast<double>(lines[c]));
    } else {
      std::printf(" %12s %9s\n", "-", "-");
    }
  }
  std::printf("\nthe windows against the character loop (goal: never slower)\n");
  for (std::size_t k = 0; k < kind_count; ++k) {
    const std::size_t w = windows_case(k), l = loop_case(k);
    print_ratio(std::string(kinds[k].name) + ": windows / loop", times[w], times[l], cpu[w], cpu[l],
                1.0);
  }
  for (std::size_t k = 0; k < kind_count; ++k) {
    const std::size_t a = avx2_case(k), l = loop_case(k);
    print_ratio(std::string(kinds[k].name) + ": AVX2 / loop", times[a], times[l], cpu[a], cpu[l],
                1.0);
  }
  std::printf("\neach kind against ASCII text of the same line lengths\n");
  for (std::size_t k = 0; k < kind_count; ++k) {
    const std::size_t w = windows_case(k);
    print_ratio(std::string(kinds[k].name) + " / ASCII", times[w], times[ascii_case], cpu[w],
                cpu[ascii_case], kinds[k].goal_over_ascii);
  }
  if (!bench::can_count_instructions()) {
    std::printf("valgrind is not installed: no instruction counts\n");
  } else if (processor_has_avx512()) {
    std::printf(
        "instructions: under valgrind the windows are the AVX2 ones, not the AVX-512 timed\n");
  }
  if (!all_ok) std::printf("a run FAILED: a child exited with an error\n");
  fs::remove_all(bench.directory);
  return all_same && all_ok ? 0 : 1;
}
