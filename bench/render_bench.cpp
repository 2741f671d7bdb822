// Renders the job of a generated 1 MB and a 10 MB C source (about 750 and 7,500 pages) to PDF
// with the built prnbar-render, and times the interpreter alone on the same streams. Prints the
// median of the runs, the peak resident memory of prnbar-render, and whether that peak stays
// flat as the number of pages grows tenfold. Then draws one page of 250,000 characters, each in
// a height of its own, into a PDF, an SVG and a PNG, beside the same page in eight heights and a
// quarter of it: so many sizes must cost no more memory than a few, and time in proportion.
//
//   render_bench [RUNS]   (default 5)

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench_child.h"
#include "bench_samples.h"
#include "bench_source.h"
#include "render/pcl/interpreter.h"

#ifndef PRNBAR_RENDER_BINARY
#error "build with PRNBAR_RENDER_BINARY set to the path of the prnbar-render program"
#endif

namespace {

namespace fs = std::filesystem;

struct Size {
  const char* file_name;
  std::size_t bytes;
};

constexpr Size sizes[] = {{"SRC1MB.C", 1'000'000}, {"SRC10MB.C", 10'000'000}};

struct Result {
  std::size_t stream_bytes = 0;
  long pages = 0;
  bench::Samples interpret;
  bench::Samples render;
  std::uintmax_t pdf_bytes = 0;
};

std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The interpreter alone, pages dropped as they come: what the drawing adds is the rest.
double interpret(const std::string& stream, long& pages) {
  const auto start = std::chrono::steady_clock::now();
  render::Interpreter interpreter(render::Paper::letter, [](const render::Page&) {});
  interpreter.feed(reinterpret_cast<const unsigned char*>(stream.data()), stream.size());
  interpreter.finish();
  pages = interpreter.pages();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One page of `count` characters on one spot, each after a height command: `heights` of them
// in turn, or a new height every time (0).
std::string height_stream(int count, int heights) {
  std::string stream;
  char command[32];
  for (int i = 0; i < count; ++i) {
    const double height = heights ? 1 + (i % heights) / 4.0 : 1 + i / 10000.0;
    std::snprintf(command, sizeof command, "\x1b(s%.4fVA\r", height);
    stream += command;
  }
  return stream;
}

// Draws the pages into each kind of output; false when the page of many sizes takes more than
// half again the memory of the page of eight, or when a quarter of it takes less than a sixth of
// its time (time that grows faster than the characters).
bool compare_heights(const fs::path& dir, int runs) {
  constexpr int count = 250'000;
  struct Stream {
    const char* file;
    const char* label;
    int count, heights;
  };
  const Stream streams[] = {{"few.pcl", "250,000 in eight heights", count, 8},
                            {"quarter.pcl", "62,500 in a height each", count / 4, 0},
                            {"many.pcl", "250,000 in a height each", count, 0}};
  for (const Stream& stream : streams)
    std::ofstream(dir / stream.file, std::ios::binary)
        << height_stream(stream.count, stream.heights);
  const std::vector<std::vector<std::string>> outputs = {
      {"-o", "page.pdf"}, {"--svg", "page"}, {"--png", "page", "--dpi", "75"}};
  const char* kinds[] = {"PDF", "SVG", "PNG"};
  bool ok = true;
  std::printf("\none page of characters     %-26s %10s %10s\n", "", "s", "peak MiB");
  for (std::size_t kind = 0; kind < outputs.size(); ++kind) {
    bench::Samples samples[3];
    for (int which = 0; which < 3; ++which)
      for (int run = 0; run < runs; ++run) {
        std::vector<std::string> argv = {PRNBAR_RENDER_BINARY, streams[which].file};
        argv.insert(argv.end(), outputs[kind].begin(), outputs[kind].end());
        const bench::ChildRun drawn = bench::run_child(argv, dir.string(), "/dev/null");
        samples[which].add(drawn.seconds, drawn.peak_kib, drawn.status == 0);
      }
    for (int which = 0; which < 3; ++which)
      std::printf("%-3s %-50s %10.3f %10.1f\n", kinds[kind], streams[which].label,
                  samples[which].median(), samples[which].peak_kib / 1024.0);
    const bool flat = samples[2].peak_kib < 1.5 * samples[0].peak_kib;
    const bool linear = samples[2].median() < 6 * samples[1].median() + 0.1;
    std::printf("%-3s memory for many sizes: %s; time: %s\n", kinds[kind],
                flat ? "flat" : "NOT flat", linear ? "linear" : "NOT linear");
    ok = ok && flat && linear && samples[0].ok && samples[1].ok && samples[2].ok;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const fs::path dir = fs::temp_directory_path() / ("render_bench." + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::vector<Result> results;
  bool ok = true;
  for (const Size& size : sizes) {
    Result result;
    bench::write_c_source((dir / size.file_name).c_str(), size.bytes);
    const bench::ChildRun job = bench::run_child({PRNBAR_BINARY, size.file_name}, dir.string(),
                                                 "/dev/null", {"PRNBAR_LPT1"});
    if (job.status != 0 || !fs::exists(dir / "LPT1")) {
      std::fprintf(stderr, "render_bench: prnbar failed on %s\n", size.file_name);
      return 1;
    }
    // The children run before the stream is read in: a child's peak counts what it was forked
    // from, so the benchmark holds no stream then.
    for (int run = 0; run < runs; ++run) {
      const bench::ChildRun drawn = bench::run_child(
          {PRNBAR_RENDER_BINARY, "LPT1", "-o", "listing.pdf"}, dir.string(), "/dev/null");
      result.render.add(drawn.seconds, drawn.peak_kib, drawn.status == 0);
    }
    {
      const std::string stream = read_all(dir / "LPT1");
      result.stream_bytes = stream.size();
      for (int run = 0; run < runs; ++run)
        result.interpret.add(interpret(stream, result.pages), 0, true);
    }
    result.pdf_bytes = fs::file_size(dir / "listing.pdf");
    ok = ok && result.render.ok;
    results.push_back(result);
    fs::remove(dir / size.file_name);
  }

  std::printf("%-10s %10s %7s %12s %12s %10s %10s %10s\n", "source", "stream MB", "pages",
              "interpret s", "to PDF s", "ms/page", "peak MiB", "PDF MB");
  for (std::size_t i = 0; i < results.size(); ++i) {
    const Result& r = results[i];
    std::printf("%-10s %10.1f %7ld %12.3f %12.3f %10.3f %10.1f %10.1f\n", sizes[i].file_name,
                r.stream_bytes / 1e6, r.pages, r.interpret.median(), r.render.median(),
                1000 * r.render.median() / std::max(1L, r.pages), r.render.peak_kib / 1024.0,
                r.pdf_bytes / 1e6);
  }
  const double growth =
      static_cast<double>(results[1].render.peak_kib) / std::max(1L, results[0].render.peak_kib);
  std::printf("peak memory at %ld pages is %.2f times that at %ld pages: %s\n", results[1].pages,
              growth, results[0].pages, growth < 1.5 ? "flat" : "NOT flat");
  const bool heights_flat = compare_heights(dir, runs);
  fs::remove_all(dir);
  std::printf("medians of %d runs each\n", runs);
  return ok && heights_flat ? 0 : 1;
}
