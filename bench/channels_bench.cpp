// Reads a generated source file line by line through channel 1 and writes each line and a line
// end through channel 2 to a file port, then does the same work in a plain loop with 64 KiB
// buffers. Prints the median speed of each and the peak resident memory.
//
//   channels_bench [MEGABYTES]   (default 10)

#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bench_samples.h"
#include "bench_source.h"
#include "io/channels/channels.h"
#include "io/session.h"
#include "platform/machine.h"

namespace {

constexpr std::size_t block = 64 * 1024;

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double through_channels() {
  platform::Machine machine(platform::real_host(), platform::parse_printer_target(""));
  const auto start = std::chrono::steady_clock::now();
  io::Session session(machine);
  io::open_printer(session, io::printer_channel, "LPT1");
  io::open_source_file(session, io::source_channel, "SOURCE.TXT");
  std::string line;
  while (!io::end_of_file(session, io::source_channel)) {
    const bool ended = io::read_line(session, io::source_channel, line);
    io::binary_write(io::binary_channel(session, io::printer_channel), line);
    if (ended) io::binary_write(io::binary_channel(session, io::printer_channel), "\r\n");
  }
  io::close_channel(session, io::source_channel);
  io::close_channel(session, io::printer_channel);
  return seconds_since(start);
}

// The same work in a plain loop: 64 KiB reads, the same line ends byte by byte (CR, CR LF and
// LF end a line), CR LF after each line, 64 KiB writes. The generated source holds no 1Ah
// padding, the one other rule of the reader.
double plain_loop(const char* source, const char* target) {
  const auto start = std::chrono::steady_clock::now();
  const int in = ::open(source, O_RDONLY);
  const int out = ::open(target, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  static char input[block], output[block];
  std::size_t fill = 0;
  const auto put = [&](char byte) {
    output[fill++] = byte;
    if (fill == block) {
      if (::write(out, output, fill) < 0) std::perror("write");
      fill = 0;
    }
  };
  bool after_cr = false, line_open = false;
  for (ssize_t got; (got = ::read(in, input, block)) > 0;) {
    for (ssize_t i = 0; i < got; ++i) {
      const char byte = input[i];
      const bool lf_after_cr = after_cr && byte == '\n';
      after_cr = byte == '\r';
      if (lf_after_cr) continue;
      if (byte == '\r' || byte == '\n') {
        put('\r');
        put('\n');
        line_open = false;
      } else {
        put(byte);
        line_open = true;
      }
    }
  }
  if (line_open) {
    put('\r');
    put('\n');
  }
  if (fill > 0 && ::write(out, output, fill) < 0) std::perror("write");
  ::close(in);
  ::close(out);
  return seconds_since(start);
}

std::string contents(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 10;
  const std::size_t size = megabytes * 1000 * 1000;
  char directory[] = "/tmp/PBBENCHXXXXXX";
  if (!::mkdtemp(directory)) return 1;
  std::filesystem::current_path(directory);
  ::setenv("PRNBAR_LPT1", "out.pcl", 1);
  bench::write_c_source("SOURCE.TXT", size);

  bench::Samples channels_runs, plain_runs;
  for (int run = 0; run < 5; ++run) {
    channels_runs.add(through_channels(), 0, true);
    plain_runs.add(plain_loop("SOURCE.TXT", "plain.pcl"), 0, true);
  }
  const double channels = channels_runs.median(), plain = plain_runs.median();
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  const bool same = contents("out.pcl") == contents("plain.pcl");

  const double mb = static_cast<double>(size) / 1e6;
  std::printf("source %.0f MB of generated C, median of 5 interleaved runs\n", mb);
  std::printf("channels   %8.1f MB/s  (%.3f s)\n", mb / channels, channels);
  std::printf("plain loop %8.1f MB/s  (%.3f s)\n", mb / plain, plain);
  std::printf("ratio      %8.2f x the plain loop's time\n", channels / plain);
  std::printf("peak RSS   %8ld KiB\n", usage.ru_maxrss);
  std::printf("outputs    %s\n", same ? "the same" : "DIFFER");
  std::filesystem::current_path("/");
  std::filesystem::remove_all(directory);
  return same ? 0 : 1;
}
