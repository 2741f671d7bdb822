// Prints generated C sources of 1, 10 and 100 MB through the built prnbar program to a file, a
// pipe, a socket and (when the port has it) a PDF file, beside the same work done by the tight
// loop `tight_listing` and by `pr -n`. The cases run interleaved, each RUNS times, and the median
// time of each counts, so a machine that is busy now and then skews every case alike. Before the
// timed runs it checks that the tight loop and prnbar write the same stream on every target.
// A PDF that takes more than 10 s to draw is timed by that one check run alone.
//
//   listing_bench [RUNS [MEGABYTES...]]   (default: 5 runs of 1, 10 and 100 MB)

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_child.h"
#include "bench_sinks.h"
#include "bench_source.h"

#ifndef PRNBAR_BINARY
#error "build with PRNBAR_BINARY set to the path of the prnbar program"
#endif
#ifndef TIGHT_LISTING_BINARY
#error "build with TIGHT_LISTING_BINARY set to the path of the tight_listing program"
#endif

namespace {

namespace fs = std::filesystem;
using bench::Samples;

constexpr const char* pipe_command = "|cat >/dev/null";
constexpr double pdf_repeat_limit = 10;  // seconds

// The cases of one source size, in the order of the first run.
enum Case { tight_file, prnbar_file, pr_n, tight_pipe, prnbar_pipe, tight_socket, prnbar_socket, prnbar_pdf, case_count };
constexpr const char* case_names[case_count] = {
    "tight loop, file", "prnbar, file",         "pr -n, file",           "tight loop, pipe",
    "prnbar, pipe",     "tight loop, socket",   "prnbar, socket",        "prnbar, PDF"};

struct Bench {
  std::string directory;
  bench::SocketPrinter printer;
  bool have_pr = true;
  bool have_pdf = true;
  bench::ChildRun pdf_check;  // the untimed PDF run of the current size

  bench::ChildRun prnbar(const std::string& name, const std::string& target) {
    return bench::run_child({PRNBAR_BINARY, name}, directory, directory + "/console.txt",
                            {"PRNBAR_LPT1=" + target});
  }
  bench::ChildRun tight(const std::string& name, const std::string& target) {
    return bench::run_child({TIGHT_LISTING_BINARY, name, name, target}, directory, "/dev/null");
  }
  bench::ChildRun run(Case which, const std::string& name) {
    switch (which) {
      case tight_file: return tight(name, "tight.pcl");
      case prnbar_file: return prnbar(name, "prnbar.pcl");
      case pr_n: return bench::run_child({"pr", "-n", name}, directory, directory + "/pr.txt");
      case tight_pipe: return tight(name, pipe_command);
      case prnbar_pipe: return prnbar(name, pipe_command);
      case tight_socket: return tight(name, printer.target());
      case prnbar_socket: return prnbar(name, printer.target());
      case prnbar_pdf: return prnbar(name, "pdf:" + directory + "/out.pdf");
      case case_count: break;
    }
    return {};
  }
  bool available(Case which) const { return (which != pr_n || have_pr) && (which != prnbar_pdf || have_pdf); }

  // Untimed runs that check every target against the tight loop's file; false when one differs.
  bool check_streams(const std::string& name);
};

bool Bench::check_streams(const std::string& name) {
  const auto digest = [this](const char* file) { return bench::digest_of_file(directory + "/" + file); };
  bool same = true;
  const auto check = [&](const char* what, bool ok) {
    if (!ok) std::printf("%s: %s: the stream DIFFERS from the tight loop's, or the run failed\n", name.c_str(), what);
    same = same && ok;
  };
  check("tight loop, file", tight(name, "tight.pcl").status == 0);
  const bench::Digest expected = digest("tight.pcl");
  check("prnbar, file", prnbar(name, "prnbar.pcl").status == 0 && expected.size > 0 && digest("prnbar.pcl") == expected);
  check("prnbar, pipe", prnbar(name, "|cat >piped.pcl").status == 0 && digest("piped.pcl") == expected);
  printer.set_digesting(true);
  unsigned served = printer.served();
  check("prnbar, socket", prnbar(name, printer.target()).status == 0 && printer.digest_after(served) == expected);
  served = printer.served();
  check("tight loop, socket", tight(name, printer.target()).status == 0 && printer.digest_after(served) == expected);
  printer.set_digesting(false);

  have_pr = have_pr && run(pr_n, name).status != 127;
  // Before the port draws PDF, "pdf:PATH" is an ordinary path and no PDF appears.
  fs::remove(directory + "/out.pdf");
  if (have_pdf) pdf_check = run(prnbar_pdf, name);
  have_pdf = have_pdf && pdf_check.status == 0 && fs::exists(directory + "/out.pdf");
  for (const char* file : {"piped.pcl", "pr.txt", "out.pdf"}) fs::remove(directory + "/" + file);
  return same;
}

struct SizeResult {
  double megabytes = 0;
  Samples cases[case_count];  // wall clock times
  Samples cpu[case_count];    // processor times, which other work on the machine disturbs less
};

void print_goal(const char* what, double ratio, double cpu_ratio, double goal) {
  std::printf("  %-36s %6.2fx  goal <= %.2fx  %-8s (processor time %.2fx)\n", what, ratio, goal,
              ratio <= goal ? "met" : "NOT met", cpu_ratio);
}

void print_result(const SizeResult& result) {
  std::printf("\n%.0f MB source, median of %zu runs\n", result.megabytes, result.cases[prnbar_file].seconds.size());
  std::printf("  %-22s %10s %10s %10s %12s\n", "case", "seconds", "MB/s", "cpu s", "peak KiB");
  for (int c = 0; c < case_count; ++c) {
    const Samples& samples = result.cases[c];
    if (samples.seconds.empty()) continue;
    std::printf("  %-22s %10.3f %10.1f %10.3f %12ld%s%s\n", case_names[c], samples.median(),
                result.megabytes / samples.median(), result.cpu[c].median(), samples.peak_kib, samples.ok ? "" : "  (a run FAILED)",
                samples.seconds.size() == 1 && result.cases[prnbar_file].seconds.size() > 1 ? "  (1 run)" : "");
  }
  const auto ratio = [&result](Case a, Case b) { return result.cases[a].median() / result.cases[b].median(); };
  const auto goal = [&](const char* what, Case a, Case b, double limit) {
    print_goal(what, ratio(a, b), result.cpu[a].median() / result.cpu[b].median(), limit);
  };
  goal("prnbar file / tight loop file", prnbar_file, tight_file, 1.5);
  goal("prnbar pipe / tight loop pipe", prnbar_pipe, tight_pipe, 2.0);
  goal("prnbar socket / prnbar file", prnbar_socket, prnbar_file, 2.0);
  if (!result.cases[pr_n].seconds.empty()) goal("prnbar file / pr -n", prnbar_file, pr_n, 0.25);
  if (!result.cases[prnbar_pdf].seconds.empty()) {
    std::printf("  %-36s %6.2fx\n", "prnbar PDF / prnbar file", ratio(prnbar_pdf, prnbar_file));
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  std::vector<std::size_t> megabytes;
  for (int i = 2; i < argc; ++i) megabytes.push_back(std::strtoul(argv[i], nullptr, 10));
  if (megabytes.empty()) megabytes = {1, 10, 100};

  char name[] = "/tmp/PBLISTXXXXXX";
  if (!::mkdtemp(name)) return 1;
  Bench bench;
  bench.directory = name;
  bool all_same = true, all_ok = true;
  std::vector<SizeResult> results;
  for (const std::size_t mb : megabytes) {
    const std::string source = "SRC" + std::to_string(mb) + "MB.C";
    const std::size_t lines = bench::write_c_source((bench.directory + "/" + source).c_str(), mb * 1'000'000);
    const double actual_mb = static_cast<double>(fs::file_size(bench.directory + "/" + source)) / 1e6;
    std::printf("%s: %.1f MB, %zu lines (%.0f lines per MB)\n", source.c_str(), actual_mb, lines,
                static_cast<double>(lines) / actual_mb);
    std::fflush(stdout);
    all_same = bench.check_streams(source) && all_same;

    SizeResult result;
    result.megabytes = actual_mb;
    // A PDF that takes long to draw is timed once, by the check, not on every run.
    const bool pdf_once = bench.have_pdf && bench.pdf_check.seconds > pdf_repeat_limit;
    if (pdf_once) {
      result.cases[prnbar_pdf].add(bench.pdf_check.seconds, bench.pdf_check.peak_kib, true);
      result.cpu[prnbar_pdf].add(bench.pdf_check.cpu_seconds, 0, true);
    }
    for (int r = 0; r < runs; ++r) {
      // Each run starts at another case, so no case always follows the same one.
      for (int step = 0; step < case_count; ++step) {
        const Case which = static_cast<Case>((r + step) % case_count);
        if (bench.available(which) && !(which == prnbar_pdf && pdf_once)) {
          const bench::ChildRun run = bench.run(which, source);
          result.cases[which].add(run.seconds, run.peak_kib, run.status == 0);
          result.cpu[which].add(run.cpu_seconds, 0, true);
        }
      }
    }
    for (const Samples& samples : result.cases) all_ok = all_ok && samples.ok;
    print_result(result);
    std::fflush(stdout);
    results.push_back(result);
    fs::remove(bench.directory + "/" + source);
  }

  // A child that does nothing shows how much of a peak is taken over from this process, and
  // prnbar's own start-up how much of its peak is there before it reads a byte.
  const bench::ChildRun idle = bench::run_child({"true"}, bench.directory, "/dev/null");
  Samples start_up;
  for (int r = 0; r < runs; ++r) {
    const bench::ChildRun run = bench::run_child({PRNBAR_BINARY, "--version"}, bench.directory, "/dev/null");
    start_up.add(run.seconds, run.peak_kib, run.status == 0);
  }
  fs::remove_all(bench.directory);
  const long first = results.front().cases[prnbar_file].peak_kib;
  const long last = results.back().cases[prnbar_file].peak_kib;
  std::printf("\npeak memory of prnbar on the file target: %ld KiB at %.0f MB, %ld KiB at %.0f MB (%s)\n",
              first, results.front().megabytes, last, results.back().megabytes,
              last <= first + first / 10 ? "flat: within 10%" : "GROWS by more than 10%");
  std::printf("goal: under 4096 KiB: %s; a child that does nothing peaks at %ld KiB\n",
              last < 4096 && first < 4096 ? "met" : "NOT met", idle.peak_kib);
  std::printf("prnbar --version (start-up alone): %.1f ms, peak %ld KiB\n", start_up.median() * 1000,
              start_up.peak_kib);
  if (!bench.have_pr) std::printf("pr is not installed: no pr -n figures\n");
  if (!bench.have_pdf) std::printf("the printer port draws no PDF yet: no PDF figures\n");
  if (!all_ok) std::printf("a run FAILED: a child exited with an error\n");
  return all_same && all_ok ? 0 : 1;
}
