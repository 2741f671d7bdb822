// The source reader in a run of its own: any bytes as a source file, disk file or character
// device, served in reads of any size. The lines read must be those of a model that
// splits the same bytes by the line rules, and the end must come exactly where the bytes do.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "io/channels/channels.h"
#include "io/channels/source_reader.h"
#include "io/numbered_error.h"
#include "support/error_number_of.h"
#include "support/test_run.h"

namespace {

// The lines of `bytes`: CR LF, CR and LF each end one; bytes after the last end make a line of
// their own. On a disk file the 1Ah bytes that end it are padding, not data.
std::vector<std::string> model_lines(std::string_view bytes, bool device) {
  if (!device) {
    const std::size_t last_data = bytes.find_last_not_of('\x1a');
    bytes = bytes.substr(0, last_data == std::string_view::npos ? 0 : last_data + 1);
  }
  std::vector<std::string> lines;
  std::string line;
  bool open = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      open = false;
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      continue;
    }
    open = true;
    line += c;
  }
  if (open) lines.push_back(line);
  return lines;
}

// How many bytes at the start of `text` are printable ASCII, 20h to 7Eh, taken byte by byte.
std::size_t model_printable_prefix(std::string_view text) {
  std::size_t count = 0;
  while (count < text.size() && text[count] >= 0x20 && text[count] <= 0x7e) ++count;
  return count;
}

}  // namespace

// Input: a flag byte (bit 0: a character device; bit 1: pieces taken as the listing takes them,
// with what they tell of their printable start), a byte giving the most bytes one read hands
// out (0: as many as asked), then the file's bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const bool device = (data[0] & 1) != 0;
  const bool as_pieces = (data[0] & 2) != 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 2, size - 2);

  support::TestRun run;
  if (data[1] != 0) run.files.limit_reads(data[1]);
  run.files.source_device = device;
  run.tree.file("FILE.TXT", bytes);
  io::open_source_file(run.io, io::source_channel, "FILE.TXT");

  std::string piece;
  std::string storage;  // next_piece's, for a piece it cannot hand out in place
  for (const std::string& expected : model_lines(bytes, device)) {
    FUZZ_CHECK(!io::end_of_file(run.io, io::source_channel));
    // A line longer than one read comes in pieces of the longest size, the last one shorter.
    for (std::size_t at = 0;; at += io::max_line_length) {
      bool ended = false;
      if (as_pieces) {
        const io::LinePiece taken =
            io::next_piece(io::text_channel(run.io, io::source_channel), storage);
        piece.assign(taken.text);
        ended = taken.ends_line;
        FUZZ_CHECK(taken.printable_prefix == model_printable_prefix(piece));
      } else {
        ended = io::read_line(run.io, io::source_channel, piece);
      }
      FUZZ_CHECK(piece == std::string_view(expected).substr(at, io::max_line_length));
      FUZZ_CHECK(ended == (expected.size() - at <= io::max_line_length));
      if (ended) break;
    }
  }
  FUZZ_CHECK(io::end_of_file(run.io, io::source_channel));
  // Reading past the end is error 62, as often as it is tried.
  FUZZ_CHECK(support::error_number_of([&] { io::read_line(run.io, io::source_channel); }) == 62);
  FUZZ_CHECK(io::end_of_file(run.io, io::source_channel));
  io::close_channel(run.io, io::source_channel);
  FUZZ_CHECK(run.files.open_files() == 0);
  return 0;
}
