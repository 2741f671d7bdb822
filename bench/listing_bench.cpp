// Prints generated source files of 1, 10 and 100 MB through the built prnbar program to the file
// port LPT1, and through `pr -n` to a file when pr is installed. Prints the speed and the peak
// resident memory of each child, and whether prnbar's memory stays flat as the file grows.
//
//   listing_bench [RUNS]   (default 3; the best time and the highest peak of the runs count)

#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifndef PRNBAR_BINARY
#error "build with PRNBAR_BINARY set to the path of the prnbar program"
#endif

namespace {

namespace fs = std::filesystem;

struct Run {
  double seconds = 1e9;  // the best wall clock time
  long peak_kib = 0;     // the highest peak resident set of the child
  bool ok = true;        // every run exited with status 0
};

struct Size {
  const char* file_name;  // a DOS 8.3 name, so prnbar finds it under the same name
  std::size_t bytes;
};

constexpr std::array<Size, 3> sizes{{{"SRC1MB.CPP", 1'000'000},
                                     {"SRC10MB.CPP", 10'000'000},
                                     {"SRC100MB.CPP", 100'000'000}}};

// A small deterministic generator, so every run lists the same text.
struct Random {
  unsigned state = 2463534242u;
  unsigned next(unsigned bound) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state % bound;
  }
};

// One line of program source: indentation, then a statement, a brace or a comment. About one line
// in ten is blank and one in twenty-five is a call with a long argument list, over 150 bytes.
std::string source_line(Random& random) {
  static constexpr std::array<const char*, 12> statements{
      "}",
      "for (std::size_t index = 0; index < count; ++index) {",
      "const std::string name = upper_case(trim_right(entry.name));",
      "if (result.failure != FileFailure::none) return result;",
      "// The header is written anew on every page, with the date read again.",
      "total += static_cast<long>(line.size()) * weight;",
      "return {taken, FileFailure::none};",
      "} else {",
      "buffer.append(text.substr(start, found - start));",
      "static constexpr int rows_per_page = 40;  // a page holds at most 41 rows",
      "std::printf(\"%-12s %8.1f\\n\", label, value);",
      "while (!io::end_of_file(io::source_channel)) {"};
  static constexpr std::array<const char*, 6> arguments{
      "channel_table", "static_cast<int>(position)", "options.verbose", "\"an argument text\"",
      "std::move(pending_lines)", "page_number + 1"};
  const unsigned roll = random.next(100);
  if (roll < 10) return "";
  std::string line(2 * random.next(7), ' ');
  if (roll >= 14) return line + statements[random.next(statements.size())];
  const std::size_t length = line.size() + 151 + random.next(170);
  line += "report_progress(";
  while (line.size() < length) line.append(arguments[random.next(arguments.size())]).append(", ");
  line.resize(length - 2);
  return line + ");";
}

// Writes about `bytes` bytes of source lines ended by LF, a line at a time: a forked child's peak
// resident set includes the memory it took over from this process until its exec.
void generate_source(const fs::path& path, std::size_t bytes) {
  std::ofstream out(path, std::ios::binary);
  Random random;
  for (std::size_t written = 0; written < bytes;) {
    const std::string line = source_line(random) + '\n';
    out << line;
    written += line.size();
  }
}

// Runs `argv` in `directory` with standard input from /dev/null and standard output to
// `output_path`; adds its wall clock time and peak resident set to `run`. False when it cannot
// start at all (exit status 127).
bool run_child(const std::vector<std::string>& argv, const fs::path& directory,
               const fs::path& output_path, Run& run) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::chdir(directory.c_str()) != 0) {
      ::_exit(126);
    }
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || ::wait4(child, &status, 0, &usage) != child) return false;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return false;
  run.seconds = std::min(run.seconds, seconds);
  run.peak_kib = std::max(run.peak_kib, usage.ru_maxrss);
  run.ok = run.ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return true;
}

double megabytes_per_second(const Size& size, const Run& run) { return size.bytes / 1e6 / run.seconds; }

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  char name[] = "/tmp/PBLISTXXXXXX";
  if (!::mkdtemp(name)) return 1;
  const fs::path directory = name;
  ::unsetenv("PRNBAR_LPT1");  // the stream goes to the file LPT1 in the directory

  std::printf("%d runs each: the best time, the highest peak resident set\n", runs);
  std::printf("%-8s %12s %12s %8s %14s %14s\n", "source", "prnbar MB/s", "pr -n MB/s", "ratio",
              "prnbar peak", "pr -n peak");
  bool have_pr = true, all_ok = true;
  std::vector<Run> prnbar_runs;
  for (const Size& size : sizes) {
    generate_source(directory / size.file_name, size.bytes);
    Run prnbar, pr;
    for (int i = 0; i < runs; ++i) {
      if (!run_child({PRNBAR_BINARY, size.file_name}, directory, directory / "console.txt", prnbar)) {
        std::fprintf(stderr, "cannot run %s\n", PRNBAR_BINARY);
        fs::remove_all(directory);
        return 1;
      }
      if (have_pr) have_pr = run_child({"pr", "-n", size.file_name}, directory, directory / "pr.txt", pr);
    }
    // The listing holds every source byte and more; anything less is a failed run.
    prnbar.ok = prnbar.ok && fs::file_size(directory / "LPT1") > size.bytes;
    all_ok = all_ok && prnbar.ok && (!have_pr || pr.ok);
    prnbar_runs.push_back(prnbar);

    std::printf("%-8s %12.1f", (std::to_string(size.bytes / 1'000'000) + " MB").c_str(),
                megabytes_per_second(size, prnbar));
    if (have_pr) {
      std::printf(" %12.1f %7.2fx %10ld KiB %10ld KiB\n", megabytes_per_second(size, pr),
                  pr.seconds / prnbar.seconds, prnbar.peak_kib, pr.peak_kib);
    } else {
      std::printf(" %12s %8s %10ld KiB %14s\n", "-", "-", prnbar.peak_kib, "-");
    }
    for (const char* file : {size.file_name, "LPT1", "pr.txt", "console.txt"}) fs::remove(directory / file);
  }
  // A child that does nothing shows how much of a peak is taken over from this process.
  Run idle;
  run_child({"true"}, directory, "/dev/null", idle);
  fs::remove_all(directory);

  const long first = prnbar_runs.front().peak_kib, last = prnbar_runs.back().peak_kib;
  const bool flat = last <= 2 * first;
  std::printf("ratio = prnbar's speed over pr -n's%s\n", have_pr ? "" : " (pr is not installed)");
  std::printf("prnbar's memory %s: %ld KiB at 1 MB, %ld KiB at 100 MB (flat means within 2x)\n",
              flat ? "stays flat" : "GROWS", first, last);
  std::printf("a child that does nothing peaks at %ld KiB\n", idle.peak_kib);
  if (!all_ok) std::printf("a run FAILED: a child exited with an error or left no listing\n");
  return all_ok && flat ? 0 : 1;
}
