// Renders the job of a generated 1 MB and a 10 MB C source (about 750 and 7,500 pages) to PDF
// with the built prnbar-render, and times the interpreter alone on the same streams. Prints the
// median of the runs, the peak resident memory of prnbar-render, and whether that peak stays
// flat as the number of pages grows tenfold.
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
#include "render/interpreter.h"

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
  fs::remove_all(dir);

  std::printf("%-10s %10s %7s %12s %12s %10s %10s %10s\n", "source", "stream MB", "pages",
              "interpret s", "to PDF s", "ms/page", "peak MiB", "PDF MB");
  for (std::size_t i = 0; i < results.size(); ++i) {
    const Result& r = results[i];
    std::printf("%-10s %10.1f %7ld %12.3f %12.3f %10.3f %10.1f %10.1f\n", sizes[i].file_name,
                r.stream_bytes / 1e6, r.pages, r.interpret.median(), r.render.median(),
                1000 * r.render.median() / std::max(1L, r.pages), r.render.peak_kib / 1024.0,
                r.pdf_bytes / 1e6);
  }
  const double growth = static_cast<double>(results[1].render.peak_kib) /
                        std::max(1L, results[0].render.peak_kib);
  std::printf("peak memory at %ld pages is %.2f times that at %ld pages: %s\n", results[1].pages,
              growth, results[0].pages, growth < 1.5 ? "flat" : "NOT flat");
  std::printf("medians of %d runs each\n", runs);
  return ok ? 0 : 1;
}
