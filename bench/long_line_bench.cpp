// Prints sources that are one long line (minified code: 10 and 100 MB without a line end, and 10
// MB of lines of 150,000 bytes) through the built prnbar program to a file, and gives the peak
// memory of each run beside that of prnbar on a one-line file. A line is read and printed in
// pieces, so the peak must stay under 6 MB and flat as the line grows tenfold. Each stream is
// checked: the number of rows and pages that a line of that length makes.
//
//   long_line_bench [RUNS]   (default 3)

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench_child.h"
#include "bench_samples.h"

#ifndef PRNBAR_BINARY
#error "build with PRNBAR_BINARY set to the path of the prnbar program"
#endif

namespace {

namespace fs = std::filesystem;

constexpr long goal_kib = 6 * 1024;

struct Source {
  const char* name;
  std::size_t line_length;
  std::size_t line_count;
};

// Writes `source`: lines of letters and punctuation without a blank, each ended by LF.
void write_source(const std::string& path, const Source& source) {
  std::ofstream out(path, std::ios::binary);
  std::string line(source.line_length, ' ');
  for (std::size_t k = 0; k < line.size(); ++k) line[k] = "abcdefghijklmnopqrstuvw;{}()"[k % 28];
  for (std::size_t n = 0; n < source.line_count; ++n) out << line << '\n';
}

// The rows and pages that `source` must print as: ceil(length / 150) rows a line, a line going on
// the next page once 40 rows are on its page, a continuation row once 41 are.
void expected_counts(const Source& source, std::size_t& rows, std::size_t& pages) {
  const std::size_t rows_a_line = std::max<std::size_t>(1, (source.line_length + 149) / 150);
  std::size_t on_page = 0;
  rows = 0;
  pages = 1;
  for (std::size_t n = 0; n < source.line_count; ++n) {
    for (std::size_t k = 0; k < rows_a_line; ++k) {
      if (on_page >= (k == 0 ? 40u : 41u)) {
        ++pages;
        on_page = 0;
      }
      ++on_page;
      ++rows;
    }
  }
}

// True when the stream in `path` holds the rows and pages that `source` must print as: one line
// end a row and three a page header, one form feed a page.
bool stream_counts_match(const std::string& path, const Source& source) {
  std::ifstream in(path, std::ios::binary);
  std::size_t line_ends = 0;
  std::size_t form_feeds = 0;
  for (std::istreambuf_iterator<char> at(in), end; at != end; ++at) {
    line_ends += *at == '\n';
    form_feeds += *at == '\f';
  }
  std::size_t rows = 0;
  std::size_t pages = 0;
  expected_counts(source, rows, pages);
  return form_feeds == pages && line_ends == rows + 3 * pages;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  char directory[] = "/tmp/PBLONGXXXXXX";
  if (!::mkdtemp(directory)) return 1;
  const Source sources[] = {
      {"SHORT.JS", 10, 1},
      {"LONG10.JS", 10'000'000, 1},
      {"LONG100.JS", 100'000'000, 1},
      {"LINES.JS", 150'000, 67},
  };
  bool all_ok = true;
  long highest_long = 0;
  std::printf("%-12s %12s %8s %10s %12s  %s\n", "source", "line bytes", "lines", "seconds",
              "peak KiB", "stream");
  for (const Source& source : sources) {
    write_source(std::string(directory) + "/" + source.name, source);
    bench::Samples samples;
    bool counts_ok = true;
    for (int run = 0; run < runs; ++run) {
      const bench::ChildRun child =
          bench::run_child({PRNBAR_BINARY, source.name}, directory,
                           std::string(directory) + "/console.txt", {"PRNBAR_LPT1=out.pcl"});
      samples.add(child.seconds, child.peak_kib, child.status == 0);
      counts_ok = counts_ok && stream_counts_match(std::string(directory) + "/out.pcl", source);
    }
    std::printf("%-12s %12zu %8zu %10.3f %12ld  %s\n", source.name, source.line_length,
                source.line_count, samples.median(), samples.peak_kib,
                !samples.ok ? "a run FAILED"
                : counts_ok ? "rows and pages right"
                            : "rows or pages WRONG");
    all_ok = all_ok && samples.ok && counts_ok;
    if (source.line_length > 1000) highest_long = std::max(highest_long, samples.peak_kib);
    fs::remove(std::string(directory) + "/" + source.name);
  }
  std::printf("goal: a long line peaks under %ld KiB: %s (highest %ld KiB)\n", goal_kib,
              highest_long < goal_kib ? "met" : "NOT met", highest_long);
  fs::remove_all(directory);
  return all_ok && highest_long < goal_kib ? 0 : 1;
}
