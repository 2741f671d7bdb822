// Prints generated C sources of 1, 10 and 100 MB, with the tab and UTF-8 shares of real C (see
// bench_source.h), through the built prnbar program to a file, a pipe, a socket and a PDF file,
// beside the same work done by two tight loops and by `pr -n`: `yardstick_tight`, the independent
// single C loop (bench/yardstick/tight.c), which lists a copy of each source with its tabs
// expanded and its UTF-8 as PC-8 bytes, and `tight_listing`, a loop of our own that takes the
// source itself. Then an empty file, where the start-up is all. The cases run interleaved, RUNS
// rounds (at least 5); each shows its median, minimum and maximum, and each goal is the median of
// the ratios of two cases taken round by round, so a machine that is busy now and then skews both
// sides of a ratio alike. Before the timed runs it checks that both loops and prnbar write the
// same stream on every target. A PDF that takes more than 10 s to draw is timed by that one check
// run alone. Where valgrind is installed, the instructions of the 10 MB source (else the first
// size) are counted for prnbar and both loops.
//
//   listing_bench [RUNS [MEGABYTES...]]   (default: 7 rounds of 1, 10 and 100 MB)

#include <stdlib.h>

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
#ifndef TIGHT_LISTING_BINARY
#error "build with TIGHT_LISTING_BINARY set to the path of the tight_listing program"
#endif
#ifndef YARDSTICK_BINARY
#error "build with YARDSTICK_BINARY set to the path of the yardstick_tight program"
#endif

namespace {

namespace fs = std::filesystem;
using bench::Samples;

constexpr const char* pipe_command = "|cat >/dev/null";
constexpr double pdf_repeat_limit = 10;  // seconds

// The cases of one source size, in the order of the first run.
enum Case {
  yardstick_file,
  tight_file,
  prnbar_file,
  pr_n,
  tight_pipe,
  prnbar_pipe,
  tight_socket,
  prnbar_socket,
  prnbar_pdf,
  yardstick_device,
  prnbar_device,
  case_count
};
constexpr const char* case_names[case_count] = {
    "yardstick, file",  "tight loop, file",     "prnbar, file",       "pr -n, file",
    "tight loop, pipe", "prnbar, pipe",         "tight loop, socket", "prnbar, socket",
    "prnbar, PDF",      "yardstick, /dev/null", "prnbar, /dev/null"};

// The yardstick's copy of a source: in a folder of its own, under the same name, so that the page
// headers are the same.
constexpr const char* yardstick_folder = "shown";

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
  std::vector<std::string> yardstick_argv(const std::string& name, const std::string& out) const {
    return {YARDSTICK_BINARY, out, std::string(yardstick_folder) + "/" + name};
  }
  bench::ChildRun yardstick(const std::string& name, const std::string& out) {
    return bench::run_child(yardstick_argv(name, out), directory, "/dev/null");
  }
  bench::ChildRun run(Case which, const std::string& name) {
    switch (which) {
      case yardstick_file: return yardstick(name, "yardstick.pcl");
      case tight_file: return tight(name, "tight.pcl");
      case prnbar_file: return prnbar(name, "prnbar.pcl");
      case pr_n: return bench::run_child({"pr", "-n", name}, directory, directory + "/pr.txt");
      case tight_pipe: return tight(name, pipe_command);
      case prnbar_pipe: return prnbar(name, pipe_command);
      case tight_socket: return tight(name, printer.target());
      case prnbar_socket: return prnbar(name, printer.target());
      case prnbar_pdf: return prnbar(name, "pdf:" + directory + "/out.pdf");
      case yardstick_device: return yardstick(name, "/dev/null");
      case prnbar_device: return prnbar(name, "/dev/null");
      case case_count: break;
    }
    return {};
  }
  bool available(Case which) const {
    return (which != pr_n || have_pr) && (which != prnbar_pdf || have_pdf);
  }

  // Untimed runs that check every target against the tight loop's file; false when one differs.
  bool check_streams(const std::string& name);
};

bool Bench::check_streams(const std::string& name) {
  const auto digest = [this](const char* file) {
    return bench::digest_of_file(directory + "/" + file);
  };
  bool same = true;
  const auto check = [&](const char* what, bool ok) {
    if (!ok)
      std::printf("%s: %s: the stream DIFFERS from the tight loop's, or the run failed\n",
                  name.c_str(), what);
    same = same && ok;
  };
  check("tight loop, file", tight(name, "tight.pcl").status == 0);
  const bench::Digest expected = digest("tight.pcl");
  check("yardstick, file",
        yardstick(name, "yardstick.pcl").status == 0 && digest("yardstick.pcl") == expected);
  check("prnbar, file", prnbar(name, "prnbar.pcl").status == 0 && expected.size > 0 &&
                            digest("prnbar.pcl") == expected);
  check("prnbar, pipe",
        prnbar(name, "|cat >piped.pcl").status == 0 && digest("piped.pcl") == expected);
  printer.set_digesting(true);
  unsigned served = printer.served();
  check("prnbar, socket",
        prnbar(name, printer.target()).status == 0 && printer.digest_after(served) == expected);
  served = printer.served();
  check("tight loop, socket",
        tight(name, printer.target()).status == 0 && printer.digest_after(served) == expected);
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
  std::size_t lines = 0;
  long long instructions[case_count] = {};  // counted by callgrind; 0 when not counted
  Samples cases[case_count];                // wall clock times
  Samples cpu[case_count];  // processor times, which other work on the machine disturbs less
};

void print_case(const char* name, const Samples& samples, const Samples& cpu, double megabytes,
                bool one_run) {
  std::printf("  %-22s %8.3f %8.3f %8.3f %9.1f %8.3f %10ld%s%s\n", name, samples.median(),
              samples.min(), samples.max(), megabytes / samples.median(), cpu.median(),
              samples.peak_kib, samples.ok ? "" : "  (a run FAILED)", one_run ? "  (1 run)" : "");
}

void print_case_heading() {
  std::printf("  %-22s %8s %8s %8s %9s %8s %10s\n", "case", "median s", "min s", "max s", "MB/s",
              "cpu s", "peak KiB");
}

// A goal on the ratio a / b, taken run by run: its median, minimum and maximum, and the same
// for the processor times.
void print_goal(const char* what, const Samples& a, const Samples& b, const Samples& cpu_a,
                const Samples& cpu_b, double goal) {
  const Samples ratios = bench::paired_ratios(a, b);
  const Samples cpu_ratios = bench::paired_ratios(cpu_a, cpu_b);
  std::printf(
      "  %-34s %6.2fx (%.2f to %.2f)  goal <= %.2fx  %-8s processor time %.2fx (%.2f to %.2f)\n",
      what, ratios.median(), ratios.min(), ratios.max(), goal,
      ratios.median() <= goal ? "met" : "NOT met", cpu_ratios.median(), cpu_ratios.min(),
      cpu_ratios.max());
}

void print_result(const SizeResult& result) {
  std::printf("\n%.0f MB source, %zu runs\n", result.megabytes,
              result.cases[prnbar_file].seconds.size());
  print_case_heading();
  for (int c = 0; c < case_count; ++c) {
    const Samples& samples = result.cases[c];
    if (samples.seconds.empty()) continue;
    print_case(case_names[c], samples, result.cpu[c], result.megabytes,
               samples.seconds.size() == 1 && result.cases[prnbar_file].seconds.size() > 1);
  }
  const auto goal = [&](const char* what, Case a, Case b, double limit) {
    print_goal(what, result.cases[a], result.cases[b], result.cpu[a], result.cpu[b], limit);
  };
  goal("prnbar file / yardstick file", prnbar_file, yardstick_file, 1.05);
  goal("prnbar file / tight loop file", prnbar_file, tight_file, 1.05);
  goal("prnbar pipe / tight loop pipe", prnbar_pipe, tight_pipe, 1.0);
  goal("prnbar socket / tight loop socket", prnbar_socket, tight_socket, 1.0);
  // A device is written in place: no new file written out and renamed at the end of the job.
  goal("prnbar /dev/null / yardstick /dev/null", prnbar_device, yardstick_device, 1.05);
  const Samples loops =
      bench::paired_ratios(result.cases[tight_file], result.cases[yardstick_file]);
  std::printf("  %-34s %6.2fx (%.2f to %.2f)\n", "tight loop file / yardstick file", loops.median(),
              loops.min(), loops.max());
  if (!result.cases[pr_n].seconds.empty()) goal("prnbar file / pr -n", prnbar_file, pr_n, 0.2);
  if (result.cases[prnbar_pdf].seconds.size() == result.cases[prnbar_file].seconds.size()) {
    const Samples ratios =
        bench::paired_ratios(result.cases[prnbar_pdf], result.cases[prnbar_file]);
    std::printf("  %-34s %6.2fx (%.2f to %.2f)\n", "prnbar PDF / prnbar file", ratios.median(),
                ratios.min(), ratios.max());
  } else if (!result.cases[prnbar_pdf].seconds.empty()) {
    std::printf("  %-34s %6.2fx\n", "prnbar PDF / prnbar file",
                result.cases[prnbar_pdf].median() / result.cases[prnbar_file].median());
  }
  for (int c = 0; c < case_count; ++c) {
    if (result.instructions[c] <= 0) continue;
    std::printf("  instructions, %-20s %8.1f million, %6.1f a line\n", case_names[c],
                static_cast<double>(result.instructions[c]) / 1e6,
                static_cast<double>(result.instructions[c]) / static_cast<double>(result.lines));
  }
}

// An empty file, where the start-up and the job's frame are all, through prnbar and the
// yardstick, RUNS times ten rounds, to a file and to /dev/null (a device, written in place: no
// end of a job on a file, where prnbar's new file is written out and renamed into place and the
// yardstick's is closed), and through prnbar and the tight loop to a pipe, which the yardstick
// cannot write to; false when a run failed or the streams differ.
bool time_empty_file(Bench& bench, int runs) {
  const std::string name = "EMPTY.C";
  for (const std::string& path :
       {bench.directory + "/" + name, bench.directory + "/" + yardstick_folder + "/" + name}) {
    std::FILE* empty = std::fopen(path.c_str(), "wb");
    if (empty) std::fclose(empty);
  }
  const std::string console = bench.directory + "/console.txt";
  enum {
    yardstick_to_file,
    prnbar_to_file,
    yardstick_to_device,
    prnbar_to_device,
    tight_to_pipe,
    prnbar_to_pipe,
    count
  };
  const char* names[count] = {"yardstick, file",   "prnbar, file",     "yardstick, /dev/null",
                              "prnbar, /dev/null", "tight loop, pipe", "prnbar, pipe"};
  const auto run = [&](int which) {
    switch (which) {
      case yardstick_to_file: return bench.yardstick(name, "yardstick.pcl");
      case prnbar_to_file: return bench.prnbar(name, "prnbar.pcl");
      case yardstick_to_device: return bench.yardstick(name, "/dev/null");
      case tight_to_pipe: return bench.tight(name, pipe_command);
      case prnbar_to_pipe: return bench.prnbar(name, pipe_command);
      default: return bench.prnbar(name, "/dev/null");
    }
  };
  bool same = run(yardstick_to_file).status == 0 && run(prnbar_to_file).status == 0 &&
              bench::digest_of_file(bench.directory + "/yardstick.pcl") ==
                  bench::digest_of_file(bench.directory + "/prnbar.pcl");
  same = same && run(prnbar_to_device).status == 0 && run(yardstick_to_device).status == 0 &&
         run(tight_to_pipe).status == 0 && run(prnbar_to_pipe).status == 0;
  if (!same)
    std::printf("%s: the stream DIFFERS from the yardstick's, or a run failed\n", name.c_str());
  Samples times[count], cpu[count];
  for (int r = 0; r < 10 * runs; ++r) {
    for (int step = 0; step < count; ++step) {
      const int which = (r + step) % count;
      const bench::ChildRun child = run(which);
      times[which].add(child.seconds, child.peak_kib, child.status == 0);
      cpu[which].add(child.cpu_seconds, 0, true);
    }
  }
  std::printf("\nan empty file, %d rounds\n", 10 * runs);
  print_case_heading();
  bool ok = same;
  for (int c = 0; c < count; ++c) {
    print_case(names[c], times[c], cpu[c], 0, false);
    ok = ok && times[c].ok;
  }
  print_goal("prnbar file / yardstick file", times[prnbar_to_file], times[yardstick_to_file],
             cpu[prnbar_to_file], cpu[yardstick_to_file], 1.2);
  print_goal("prnbar /dev/null / yardstick /dev/null", times[prnbar_to_device],
             times[yardstick_to_device], cpu[prnbar_to_device], cpu[yardstick_to_device], 1.2);
  print_goal("prnbar pipe / tight loop pipe", times[prnbar_to_pipe], times[tight_to_pipe],
             cpu[prnbar_to_pipe], cpu[tight_to_pipe], 1.2);
  const long long counted[2] = {
      bench::count_instructions({PRNBAR_BINARY, name}, bench.directory, console,
                                {"PRNBAR_LPT1=prnbar.pcl"}),
      bench::count_instructions(bench.yardstick_argv(name, "yardstick.pcl"), bench.directory,
                                "/dev/null")};
  if (counted[0] > 0 && counted[1] > 0) {
    std::printf("  instructions, file: prnbar %.0f thousand, yardstick %.0f thousand\n",
                counted[0] / 1e3, counted[1] / 1e3);
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = std::max(5, argc > 1 ? std::atoi(argv[1]) : 7);
  std::vector<std::size_t> megabytes;
  for (int i = 2; i < argc; ++i) megabytes.push_back(std::strtoul(argv[i], nullptr, 10));
  if (megabytes.empty()) megabytes = {1, 10, 100};

  char name[] = "/tmp/PBLISTXXXXXX";
  if (!::mkdtemp(name)) return 1;
  Bench bench;
  bench.directory = name;
  fs::create_directories(bench.directory + "/" + yardstick_folder);
  bool all_same = true, all_ok = true;
  std::vector<SizeResult> results;
  const bool any_10 =
      std::find(megabytes.begin(), megabytes.end(), std::size_t{10}) != megabytes.end();
  bool counted = false;
  for (const std::size_t mb : megabytes) {
    if (mb == 0) continue;
    const std::string source = "SRC" + std::to_string(mb) + "MB.C";
    const std::string shown = bench.directory + "/" + yardstick_folder + "/" + source;
    const std::size_t lines = bench::write_c_source((bench.directory + "/" + source).c_str(),
                                                    mb * 1'000'000, shown.c_str());
    const double actual_mb =
        static_cast<double>(fs::file_size(bench.directory + "/" + source)) / 1e6;
    std::printf("%s: %.1f MB, %zu lines (%.0f lines per MB)\n", source.c_str(), actual_mb, lines,
                static_cast<double>(lines) / actual_mb);
    std::fflush(stdout);
    all_same = bench.check_streams(source) && all_same;

    SizeResult result;
    result.megabytes = actual_mb;
    result.lines = lines;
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
    if (!counted && (mb == 10 || !any_10)) {
      counted = true;
      result.instructions[yardstick_file] = bench::count_instructions(
          bench.yardstick_argv(source, "yardstick.pcl"), bench.directory, "/dev/null");
      result.instructions[tight_file] = bench::count_instructions(
          {TIGHT_LISTING_BINARY, source, source, "tight.pcl"}, bench.directory, "/dev/null");
      result.instructions[prnbar_file] =
          bench::count_instructions({PRNBAR_BINARY, source}, bench.directory,
                                    bench.directory + "/console.txt", {"PRNBAR_LPT1=prnbar.pcl"});
    }
    print_result(result);
    std::fflush(stdout);
    results.push_back(result);
    fs::remove(bench.directory + "/" + source);
    fs::remove(shown);
  }

  all_ok = time_empty_file(bench, runs) && all_ok;

  // A child that does nothing shows how much of a peak is taken over from this process, and
  // prnbar's own start-up how much of its peak is there before it reads a byte.
  const bench::ChildRun idle = bench::run_child({"true"}, bench.directory, "/dev/null");
  Samples start_up;
  for (int r = 0; r < runs; ++r) {
    const bench::ChildRun run =
        bench::run_child({PRNBAR_BINARY, "--version"}, bench.directory, "/dev/null");
    start_up.add(run.seconds, run.peak_kib, run.status == 0);
  }
  fs::remove_all(bench.directory);
  if (results.empty()) return all_same && all_ok ? 0 : 1;
  const long first = results.front().cases[prnbar_file].peak_kib;
  const long last = results.back().cases[prnbar_file].peak_kib;
  std::printf(
      "\npeak memory of prnbar on the file target: %ld KiB at %.0f MB, %ld KiB at %.0f MB (%s)\n",
      first, results.front().megabytes, last, results.back().megabytes,
      last <= first + first / 10 ? "flat: within 10%" : "GROWS by more than 10%");
  std::printf("goal: under 4096 KiB: %s; a child that does nothing peaks at %ld KiB\n",
              last < 4096 && first < 4096 ? "met" : "NOT met", idle.peak_kib);
  std::printf("prnbar --version (start-up alone): %.1f ms, peak %ld KiB\n",
              start_up.median() * 1000, start_up.peak_kib);
  if (!bench::can_count_instructions())
    std::printf("valgrind is not installed: no instruction counts\n");
  if (!bench.have_pr) std::printf("pr is not installed: no pr -n figures\n");
  if (!bench.have_pdf) std::printf("the printer port draws no PDF yet: no PDF figures\n");
  if (!all_ok) std::printf("a run FAILED: a child exited with an error\n");
  return all_same && all_ok ? 0 : 1;
}
