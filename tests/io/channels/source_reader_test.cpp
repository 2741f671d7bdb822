#include "io/channels/source_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "io/channels/channels.h"
#include "io/numbered_error.h"
#include "platform/files/host_files.h"
#include "support/error_number_of.h"
#include "support/test_run.h"

namespace {

using Lines = std::vector<std::string>;

// Puts `bytes` in the run's tree under `name`; `device`: the host reports it as a character
// device, as a pipe would be.
void add_source(support::TestRun& run, const std::string& name, const std::string& bytes,
                bool device = false) {
  run.tree.file(name, bytes);
  run.files.source_device = device;
}

// Reads every line of `bytes` through channel 1, as the listing does: the end-of-file test before
// every read.
Lines read_lines(support::TestRun& run, const std::string& bytes, bool device = false) {
  add_source(run, "FILE.TXT", bytes, device);
  io::open_source_file(run.io, io::source_channel, "FILE.TXT");
  Lines lines;
  while (!io::end_of_file(run.io, io::source_channel))
    lines.push_back(io::read_line(run.io, io::source_channel));
  io::close_channel(run.io, io::source_channel);
  return lines;
}

// The same, reading every line into one string that is kept from line to line.
Lines read_lines_into_one_string(support::TestRun& run, const std::string& bytes) {
  add_source(run, "FILE.TXT", bytes);
  io::open_source_file(run.io, io::source_channel, "FILE.TXT");
  Lines lines;
  std::string line = "left over from before";
  while (!io::end_of_file(run.io, io::source_channel)) {
    io::read_line(run.io, io::source_channel, line);
    lines.push_back(line);
  }
  io::close_channel(run.io, io::source_channel);
  return lines;
}

int error_of_read_line(io::Session& session, int channel = io::source_channel) {
  return support::error_number_of([&session, channel] { io::read_line(session, channel); });
}

class SourceReader : public testing::Test {
 protected:
  support::TestRun run;  // a run of its own, dropped with the test
};

TEST_F(SourceReader, LineEnds) {
  struct Case {
    std::string bytes;
    Lines lines;
  };
  const Case table[] = {
      {"", {}},
      {"ab", {"ab"}},
      {"ab\r\ncd\r\n", {"ab", "cd"}},
      {"ab\rcd", {"ab", "cd"}},
      {"ab\r\r\ncd", {"ab", "", "cd"}},
      {"ab\ncd\r", {"ab", "cd"}},
      {"ab\ncd\n", {"ab", "cd"}},
      {"ab\n\rcd\r", {"ab", "", "cd"}},
      {"ab\n\ncd", {"ab", "", "cd"}},
      {"ab\r\n\ncd", {"ab", "", "cd"}},
      {"\r\n", {""}},
      {"\n", {""}},
      {"\r", {""}},
      {"\n\r", {"", ""}},
      {"\r\r", {"", ""}},
      // NUL is a byte of the line like any other.
      {std::string("a\0b\0\r\n", 6), {std::string("a\0b\0", 4)}},
      {std::string("\0\0\0\r\nx", 6), {std::string(3, '\0'), "x"}},
      {std::string("\0", 1), {std::string(1, '\0')}},
      {"\t\x0c\x1b\x7f\x80\xff", {"\t\x0c\x1b\x7f\x80\xff"}},
      // 1Ah ends a disk file only where nothing but 1Ah follows it.
      {"abc\x1a"
       "def",
       {"abc\x1a"
        "def"}},
      {"\x1a"
       "abc",
       {"\x1a"
        "abc"}},
      {"abc\x1a", {"abc"}},
      {"abc\r\n\x1a", {"abc"}},
      {"abc\r\n\x1a\x1a\x1a\x1a", {"abc"}},
      {"abc\x1a\x1a\r\n", {"abc\x1a\x1a"}},
      {"abc\r\n\x1a\x1ax", {"abc", "\x1a\x1ax"}},
      {"abc\r\x1a\n", {"abc", "\x1a"}},
      {"\x1a", {}},
      {"\x1a\x1a\x1a", {}},
      {"\x1a\r\x1a", {"\x1a"}},
  };
  for (const Case& c : table) {
    EXPECT_EQ(read_lines(run, c.bytes), c.lines) << testing::PrintToString(c.bytes);
    EXPECT_EQ(read_lines_into_one_string(run, c.bytes), c.lines) << testing::PrintToString(c.bytes);
  }
}

TEST_F(SourceReader, CtrlZIsAnOrdinaryByteOnADevice) {
  EXPECT_EQ(read_lines(run,
                       "ab\x1a"
                       "cd\r\nef\x1a",
                       true),
            (Lines{"ab\x1a"
                   "cd",
                   "ef\x1a"}));
}

TEST_F(SourceReader, CtrlZPaddingEndsTheData) {
  add_source(run, "FILE.TXT", "abc\r\n\x1a\x1a\x1a");
  io::open_source_file(run.io, io::source_channel, "FILE.TXT");
  EXPECT_EQ(io::read_line(run.io, io::source_channel), "abc");
  EXPECT_TRUE(io::end_of_file(run.io, io::source_channel));
  EXPECT_EQ(error_of_read_line(run.io), 62);
  EXPECT_TRUE(io::end_of_file(run.io, io::source_channel));
}

TEST_F(SourceReader, ReadsInBlocksOf64KiB) {
  read_lines(run, std::string(140'000, 'x'));
  EXPECT_EQ(run.files.read_sizes(), (std::vector<std::size_t>{65536, 65536, 65536, 65536}));
}

TEST_F(SourceReader, LineEndsAcrossBlockBoundaries) {
  // CR as the last byte of a block and LF as the first of the next still make one line end.
  const std::string first(65535, 'a');
  EXPECT_EQ(read_lines(run, first + "\r\nb\r"), (Lines{first, "b"}));
  // A device that hands out one byte per read.
  run.files.limit_reads(1);
  EXPECT_EQ(read_lines(run, "ab\r\ncd\rx\n\ry", true), (Lines{"ab", "cd", "x", "", "y"}));
}

// A line of `length` bytes that holds every ordinary byte value in turn.
std::string line_of(std::size_t length) {
  std::string line;
  for (std::size_t i = 0; line.size() < length; ++i) {
    const char c = static_cast<char>(i % 256);
    if (c != '\0' && c != '\n' && c != '\r' && c != '\x1a') line += c;
  }
  return line;
}

TEST_F(SourceReader, LongLinesAreReturnedWhole) {
  for (const std::size_t length : {254, 255, 256, 511, 512, 513, 32766}) {
    const std::string line = line_of(length);
    EXPECT_EQ(read_lines(run, line + "\r\nnext"), (Lines{line, "next"})) << length;
    EXPECT_EQ(read_lines(run, line), (Lines{line})) << length;
  }
}

// Each byte that ends or cuts a line is found wherever it stands, in the first bytes of a block
// or across its end, next to ordinary bytes that differ from it in one bit.
TEST_F(SourceReader, EndingBytesAtEveryOffset) {
  const std::string after = "\x8a\x8d\x80\x9a\x0b\x0e\x1b\xff\x8a\x8d\x80\x9a\x0b\x0e\x1b\xff";
  std::vector<std::size_t> offsets;
  for (std::size_t n = 0; n < 40; ++n) offsets.push_back(n);
  for (std::size_t n = 65516; n < 65556; ++n) offsets.push_back(n);
  for (const std::size_t offset : offsets) {
    const std::string before = line_of(offset);
    const auto lines = [&](char byte, bool device) {
      return read_lines(run, before + byte + after + "\n", device);
    };
    for (const bool device : {false, true}) {
      EXPECT_EQ(lines('\n', device), (Lines{before, after})) << offset;
      EXPECT_EQ(lines('\r', device), (Lines{before, after})) << offset;
      EXPECT_EQ(lines('\0', device), (Lines{before + '\0' + after})) << offset;
      EXPECT_EQ(lines('\x1a', device), (Lines{before + '\x1a' + after})) << offset;
    }
    // 1Ah padding to the end ends a disk file there.
    const std::string padded = before + std::string(offset + 1, '\x1a');
    EXPECT_EQ(read_lines(run, padded), offset == 0 ? Lines{} : Lines{before}) << offset;
    EXPECT_EQ(read_lines(run, padded, true), Lines{padded}) << offset;
  }
}

// A run of 1Ah longer than a block is padding when the file ends in it, and data when anything
// follows, however far on.
TEST_F(SourceReader, CtrlZRunsAcrossBlocks) {
  const std::string ctrl_zs(1300, '\x1a');
  EXPECT_EQ(read_lines(run, "abc\n" + ctrl_zs), Lines{"abc"});
  EXPECT_EQ(read_lines(run, "abc\n" + ctrl_zs + "x"), (Lines{"abc", ctrl_zs + "x"}));
  EXPECT_EQ(read_lines(run, "abc" + ctrl_zs + "\r\n" + ctrl_zs), Lines{"abc" + ctrl_zs});
  run.files.limit_reads(1);  // one byte per read
  EXPECT_EQ(read_lines(run,
                       "a\x1a\x1a"
                       "b\x1a\x1a\x1a"),
            Lines{"a\x1a\x1a"
                  "b"});
}

// Reads `bytes` through channel 1 piece by piece: each piece and whether it ended its line.
using Pieces = std::vector<std::pair<std::size_t, bool>>;
Pieces read_pieces(support::TestRun& run, const std::string& bytes, std::string& joined) {
  add_source(run, "FILE.TXT", bytes);
  io::open_source_file(run.io, io::source_channel, "FILE.TXT");
  Pieces pieces;
  std::string piece;
  joined.clear();
  while (!io::end_of_file(run.io, io::source_channel)) {
    const bool ended = io::read_line(run.io, io::source_channel, piece);
    pieces.emplace_back(piece.size(), ended);
    joined += piece + (ended ? "|" : "");
  }
  io::close_channel(run.io, io::source_channel);
  return pieces;
}

TEST_F(SourceReader, LinesLongerThan32766BytesComeInPieces) {
  const std::string l32767 = line_of(32767);
  const std::string l40000 = line_of(40000);
  const std::string l65532 = line_of(65532);
  const std::string nuls(32767, '\0');
  const std::string ctrl_zs(32767, '\x1a');
  const struct {
    const char* what;
    std::string bytes;
    Pieces pieces;
    std::string joined;  // the pieces in order, "|" after each that ends its line
  } cases[] = {
      {"32,766 bytes",
       line_of(32766) + "\r\nnext",
       {{32766, true}, {4, true}},
       line_of(32766) + "|next|"},
      {"32,767 bytes",
       l32767 + "\r\nnext",
       {{32766, false}, {1, true}, {4, true}},
       l32767 + "|next|"},
      {"32,767 bytes at the end", l32767, {{32766, false}, {1, true}}, l32767 + "|"},
      {"40,000 bytes",
       l40000 + "\nnext\n",
       {{32766, false}, {7234, true}, {4, true}},
       l40000 + "|next|"},
      {"twice 32,766 bytes", l65532 + "\r", {{32766, false}, {32766, true}}, l65532 + "|"},
      {"NULs count", nuls + "\n", {{32766, false}, {1, true}}, nuls + "|"},
      {"1Ah that is data", ctrl_zs + "x\n", {{32766, false}, {2, true}}, ctrl_zs + "x|"},
  };
  for (const auto& c : cases) {
    std::string joined;
    EXPECT_EQ(read_pieces(run, c.bytes, joined), c.pieces) << c.what;
    EXPECT_TRUE(joined == c.joined) << c.what;
  }
}

// Each piece says whether it is all printable ASCII, whether it lies in the block or was taken
// out of it: a plain line, one with a tab, an empty one, one whose CR is the last byte of a
// block, one in UTF-8, the pieces of a long line.
TEST_F(SourceReader, PiecesTellWhetherTheyAreAllPrintableAscii) {
  const std::string filler(30000, 'f');
  const std::string to_cr(65535 - 18 - 2 * 30001, 'q');
  const std::string content =
      "plain text ~\n"
      "a\tb\n"
      "\n" +
      filler + "\n" + filler + "\n" + to_cr + "\r\n" + "caf\xC3\xA9\n" + line_of(40000) + "\n" +
      "last";
  ASSERT_EQ(content.find('\r'), 65535u);
  add_source(run, "FILE.TXT", content);
  io::open_source_file(run.io, io::source_channel, "FILE.TXT");
  io::Channel& channel = io::text_channel(run.io, io::source_channel);
  std::string storage;
  std::vector<std::tuple<std::string, bool, bool>> pieces;
  while (!io::no_line_left(channel)) {
    const io::LinePiece piece = io::next_piece(channel, storage);
    pieces.emplace_back(std::string(piece.text), piece.ends_line, piece.printable());
  }
  const std::string long_line = line_of(40000);
  const std::vector<std::tuple<std::string, bool, bool>> expected = {
      {"plain text ~", true, true},
      {"a\tb", true, false},
      {"", true, true},
      {filler, true, true},
      {filler, true, true},
      {to_cr, true, true},
      {"caf\xC3\xA9", true, false},
      {long_line.substr(0, 32766), false, false},
      {long_line.substr(32766), true, false},
      {"last", true, true},
  };
  EXPECT_EQ(pieces, expected);
}

// Each piece tells how many bytes at its start are printable ASCII: up to the first other byte,
// which may stand just before, at or after the edge of a 16-byte block of the scan, first in the
// piece, past the end of the 64 KiB block, or in the second piece of a long line.
TEST_F(SourceReader, PiecesTellHowLongTheirPrintableStartIs) {
  const std::string two_fillers = std::string(32765, 'f') + "\n" + std::string(32764, 'f') + "\n";
  ASSERT_EQ(two_fillers.size(), 65531u);  // the next line runs over the end of the first block
  struct Case {
    std::string bytes;
    std::vector<std::pair<std::size_t, std::size_t>>
        pieces;  // the size of each, its printable start
  };
  std::vector<Case> cases = {
      {"abc\n", {{3, 3}}},
      {"\r\n", {{0, 0}}},
      {"ab\tc\r\n", {{4, 2}}},
      {"\x01"
       "abc\n",
       {{4, 0}}},
      {"caf\xC3\xA9 au lait\n", {{13, 3}}},
      {std::string(16, 'p') + "\r\n" + std::string(32, 'p') + "\n", {{16, 16}, {32, 32}}},
      {two_fillers + "abcdefghij\x01k\n", {{32765, 32765}, {32764, 32764}, {12, 10}}},
      {two_fillers + "abcde\x7f"
                     "fgh\n",
       {{32765, 32765}, {32764, 32764}, {9, 5}}},
      {two_fillers + "abcdefghij\n", {{32765, 32765}, {32764, 32764}, {10, 10}}},
      {std::string(32766, 'x') + "\n", {{32766, 32766}}},
      {std::string(32767, 'x') + "\n", {{32766, 32766}, {1, 1}}},
      {std::string(32770, 'x') + "\n", {{32766, 32766}, {4, 4}}},
      {std::string(32760, 'x') + "\x80" + std::string(20, 'y'), {{32766, 32760}, {15, 15}}},
      // A line with a byte from 80h: handed out whole up to its LF when no other control byte
      // comes before it, else taken as any other line is.
      {"\xC3\xA9t\xC3\xA9\nabc\n", {{5, 0}, {3, 3}}},
      {"caf\xC3\xA9", {{5, 3}}},
      {"caf\xC3\xA9\tx\n", {{7, 3}}},
      {"caf\xC3\xA9\r\nx\n", {{5, 3}, {1, 1}}},
      {"caf\xC3\xA9\rx\n", {{5, 3}, {1, 1}}},
      {"caf\xC3\xA9\x7f\n", {{6, 3}}},
      {"caf\xC3\xA9\x1a"
       "b\n",
       {{7, 3}}},
      {"caf\xC3\xA9\x1a\x1a", {{5, 3}}},
      {"caf\xC3\xA9\n\x1a\x1a", {{5, 3}}},
      {"x\xC3\xA9" + std::string(32763, 'y') + "\n", {{32766, 1}}},
      {"x\xC3\xA9" + std::string(32764, 'y') + "\n", {{32766, 1}, {1, 1}}},
      {two_fillers + "caf\xC3\xA9 au lait\n", {{32765, 32765}, {32764, 32764}, {13, 3}}},
      {two_fillers + "\xE2\x94\x80\n", {{32765, 32765}, {32764, 32764}, {3, 0}}},
  };
  for (const std::size_t length : {1u, 15u, 16u, 17u, 31u, 32u, 33u, 47u}) {
    cases.push_back({std::string(length, 'p') + "\xC3\xA9" + std::string(20, 'q') + "\n",
                     {{length + 22, length}}});
    cases.push_back({std::string(length, 'p') + "\x1f\n", {{length + 1, length}}});
    cases.push_back({"\xC3\xA9" + std::string(length, 'q') + "\n", {{length + 2, 0}}});
    cases.push_back({"\xC3\xA9" + std::string(length, 'q') + "\x01\n", {{length + 3, 0}}});
  }
  for (const Case& c : cases) {
    add_source(run, "FILE.TXT", c.bytes);
    io::open_source_file(run.io, io::source_channel, "FILE.TXT");
    io::Channel& channel = io::text_channel(run.io, io::source_channel);
    std::string storage;
    std::vector<std::pair<std::size_t, std::size_t>> pieces;
    while (!io::no_line_left(channel)) {
      const io::LinePiece piece = io::next_piece(channel, storage);
      pieces.emplace_back(piece.text.size(), piece.printable_prefix);
    }
    io::close_channel(run.io, io::source_channel);
    EXPECT_EQ(pieces, c.pieces) << testing::PrintToString(c.bytes.substr(0, 80));
  }
}

TEST_F(SourceReader, AWholeLineIsItsPiecesJoined) {
  const std::string line = line_of(100000);
  EXPECT_EQ(read_lines(run, line + "\r\n" + line), (Lines{line, line}));
}

TEST_F(SourceReader, WrongChannelStates) {
  using support::error_number_of;
  EXPECT_EQ(error_of_read_line(run.io), 52);
  EXPECT_EQ(error_number_of([&] { io::end_of_file(run.io, io::source_channel); }), 52);
  io::open_printer(run.io, io::printer_channel, "LPT1");
  EXPECT_EQ(error_of_read_line(run.io, io::printer_channel), 54);
  EXPECT_EQ(error_number_of([&] { io::end_of_file(run.io, io::printer_channel); }), 54);
  EXPECT_EQ(error_number_of(
                [&] { io::binary_write(io::binary_channel(run.io, io::source_channel), "x"); }),
            52);
  add_source(run, "FILE.TXT", "x");
  io::open_source_file(run.io, io::source_channel, "FILE.TXT");
  EXPECT_EQ(error_number_of(
                [&] { io::binary_write(io::binary_channel(run.io, io::source_channel), "x"); }),
            54);
  EXPECT_EQ(error_number_of([&] { io::read_line(run.io, 0); }), 52);
  EXPECT_EQ(error_number_of([&] { io::read_line(run.io, 256); }), 52);
}

TEST_F(SourceReader, EmptyFileReadRaises62) {
  add_source(run, "EMPTY", "");
  io::open_source_file(run.io, io::source_channel, "EMPTY");
  EXPECT_TRUE(io::end_of_file(run.io, io::source_channel));
  EXPECT_EQ(error_of_read_line(run.io), 62);
}

}  // namespace
