// A listing job to a PDF, as a user runs it (prnbar -o x.pdf), beside the same job written as a
// PCL stream (prnbar -o x.pcl) and, when given, beside another build of prnbar on the same job
// (the one before the direct PDF writer, say): the time of each, run by run, the PDF's bytes a
// page and those of a one-page listing, and the peak memory on 10 MB and 100 MB of C.
//
//   pdf_bench [RUNS [OTHER_PRNBAR]]   (default 5 runs; the 100 MB job runs once)

#include <sys/stat.h>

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

namespace {

namespace fs = std::filesystem;

std::uintmax_t size_of(const fs::path& path) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(path, error);
  return error ? 0 : size;
}

// The pages of a PCL stream, as the renderer makes them.
long pages_of(const fs::path& stream_path) {
  std::ifstream in(stream_path, std::ios::binary);
  const std::string stream{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  render::Interpreter interpreter(render::Paper::letter, [](const render::Page&) {});
  interpreter.feed(reinterpret_cast<const unsigned char*>(stream.data()), stream.size());
  interpreter.finish();
  return interpreter.pages();
}

// prnbar (or `program`) printing `source` to `target` in `dir`, on US Letter. Our prnbar is quiet,
// so that its summary stays out of the table; another build may not know -q, and says nothing
// on standard error of a job that went well.
bench::ChildRun print(const std::string& program, const fs::path& dir, const std::string& source,
                      const std::string& target) {
  std::vector<std::string> argv = {program, "-o", target, source};
  if (program == PRNBAR_BINARY) argv.insert(argv.begin() + 1, "-q");
  return bench::run_child(argv, dir.string(), "/dev/null", {"PAPERSIZE=letter", "PRNBAR_LPT1"});
}

void show(const char* label, const bench::Samples& samples) {
  std::printf("%-44s %9.3f %9.3f %9.3f %10.1f\n", label, samples.median(), samples.min(),
              samples.max(), samples.peak_kib / 1024.0);
}

void show_ratio(const char* label, const bench::Samples& ratios, double goal) {
  std::printf("%-44s %9.3f %9.3f %9.3f   goal <= %g: %s\n", label, ratios.median(), ratios.min(),
              ratios.max(), goal, ratios.median() <= goal ? "met" : "NOT met");
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const std::string other = argc > 2 ? argv[2] : "";
  const fs::path dir = fs::temp_directory_path() / ("pdf_bench." + std::to_string(::getpid()));
  fs::create_directories(dir);
  bench::write_c_source((dir / "SRC10MB.C").c_str(), 10'000'000);

  bench::Samples pcl, pdf, old;
  bool ok = true;
  for (int run = 0; run < runs; ++run) {
    const bench::ChildRun stream = print(PRNBAR_BINARY, dir, "SRC10MB.C", "job.pcl");
    pcl.add(stream.seconds, stream.peak_kib, stream.status == 0);
    const bench::ChildRun drawn = print(PRNBAR_BINARY, dir, "SRC10MB.C", "job.pdf");
    pdf.add(drawn.seconds, drawn.peak_kib, drawn.status == 0);
    if (!other.empty()) {
      const bench::ChildRun before = print(other, dir, "SRC10MB.C", "other.pdf");
      old.add(before.seconds, before.peak_kib, before.status == 0);
    }
  }
  ok = pcl.ok && pdf.ok && (other.empty() || old.ok);
  const long pages = pages_of(dir / "job.pcl");
  const double bytes_per_page = static_cast<double>(size_of(dir / "job.pdf")) / std::max(1L, pages);

  // A one-page listing: the first 40 lines of the same source.
  {
    std::ifstream in(dir / "SRC10MB.C");
    std::ofstream out(dir / "PAGE.C");
    std::string line;
    for (int n = 0; n < 40 && std::getline(in, line); ++n) out << line << '\n';
  }
  const bench::ChildRun page = print(PRNBAR_BINARY, dir, "PAGE.C", "page.pdf");
  ok = ok && page.status == 0;
  const std::uintmax_t one_page = size_of(dir / "page.pdf");
  fs::remove(dir / "SRC10MB.C");

  bench::write_c_source((dir / "SRC100MB.C").c_str(), 100'000'000);
  const bench::ChildRun big = print(PRNBAR_BINARY, dir, "SRC100MB.C", "big.pdf");
  ok = ok && big.status == 0;
  const std::uintmax_t big_bytes = size_of(dir / "big.pdf");
  fs::remove_all(dir);

  std::printf("10 MB of C, %ld pages, %d runs              %9s %9s %9s %10s\n", pages, runs,
              "median s", "min s", "max s", "peak MiB");
  show("prnbar -o job.pcl (the PCL stream)", pcl);
  show("prnbar -o job.pdf", pdf);
  if (!other.empty()) show("other prnbar -o other.pdf", old);
  show_ratio("PDF time / PCL stream time", bench::paired_ratios(pdf, pcl), 20);
  if (!other.empty())
    show_ratio("PDF time / other prnbar's PDF time", bench::paired_ratios(pdf, old), 0.2);
  std::printf("PDF bytes a page: %.0f (goal <= 1,100: %s)\n", bytes_per_page,
              bytes_per_page <= 1100 ? "met" : "NOT met");
  std::printf("one-page listing: %ju bytes (goal <= 30,720: %s)\n", one_page,
              one_page <= 30720 ? "met" : "NOT met");
  std::printf("100 MB of C to a PDF: %.3f s, %.1f MB, peak %.1f MiB (goal < 16: %s)\n", big.seconds,
              big_bytes / 1e6, big.peak_kib / 1024.0, big.peak_kib < 16 * 1024 ? "met" : "NOT met");
  return ok ? 0 : 1;
}
