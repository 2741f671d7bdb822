#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "io/channels/channels.h"
#include "platform/files/host_files.h"
#include "support/error_number_of.h"
#include "support/test_run.h"

namespace {

using platform::FileFailure;
using support::error_number_of;

class PrinterChannel : public testing::Test {
 protected:
  int error_of_write(std::string_view bytes) {
    return error_number_of([this, bytes] {
      io::binary_write(io::binary_channel(run.io, io::printer_channel), bytes);
    });
  }

  support::TestRun run;  // a run of its own, dropped with the test
  support::RecordingFiles& recording = run.files;
};

// The host gets exactly the bytes written, in order, in requests of 64 KiB and the rest at the
// close; an empty text adds nothing, and a channel that wrote nothing makes no request.
TEST_F(PrinterChannel, TheHostGetsEveryByteInBlocksOf64KiB) {
  std::string every_byte;
  for (int c = 0; c < 256; ++c) every_byte += static_cast<char>(c);
  const std::string long_text(100'000, 'x');
  io::open_printer(run.io, io::printer_channel, "LPT1");
  io::binary_write(io::binary_channel(run.io, io::printer_channel),
                   "\x1b"
                   "E");
  io::binary_write(io::binary_channel(run.io, io::printer_channel), "");
  io::binary_write(io::binary_channel(run.io, io::printer_channel), every_byte);
  io::binary_write(io::binary_channel(run.io, io::printer_channel), "\x0c");
  io::binary_write(io::binary_channel(run.io, io::printer_channel), long_text);
  EXPECT_EQ(recording.writes().size(), 1u);  // the first block, the rest still held
  io::close_channel(run.io, io::printer_channel);
  const std::string stream =
      "\x1b"
      "E" +
      every_byte + "\x0c" + long_text;
  ASSERT_EQ(recording.writes().size(), 2u);
  EXPECT_EQ(recording.writes()[0], stream.substr(0, 65536));
  EXPECT_EQ(recording.writes()[1], stream.substr(65536));
  EXPECT_EQ(recording.open_files(), 0u);
  EXPECT_EQ(run.printed(), stream);

  io::open_printer(run.io, io::printer_channel, "LPT1");
  io::binary_write(io::binary_channel(run.io, io::printer_channel), "");
  io::close_channel(run.io, io::printer_channel);
  EXPECT_EQ(recording.writes().size(), 2u);
}

// A text written in place may run over the end of the block: the host still gets the block of
// 64 KiB, and what ran over starts the next one.
TEST_F(PrinterChannel, TextsWrittenInPlaceRunOverTheBlockEnd) {
  io::open_printer(run.io, io::printer_channel, "LPT1");
  io::Channel& printer = io::binary_channel(run.io, io::printer_channel);
  std::string stream;
  for (int k = 0; stream.size() < 3 * 65536; ++k) {
    const std::string text(1 + (k * 37) % 4000, static_cast<char>('a' + k % 26));
    std::memcpy(io::reserve(printer, text.size()), text.data(), text.size());
    io::commit(printer, text.size());
    stream += text;
  }
  io::close_channel(run.io, io::printer_channel);
  ASSERT_EQ(recording.writes().size(), 4u);
  for (std::size_t k = 0; k < 3; ++k)
    EXPECT_EQ(recording.writes()[k], stream.substr(k * 65536, 65536)) << k;
  EXPECT_EQ(run.printed(), stream);
}

// A failure the host reports is the error of the write whose bytes filled the block, or of the
// close that handed over the rest.
TEST_F(PrinterChannel, WriteFailures) {
  struct Case {
    FileFailure failure;
    int on_device;
    int on_disk;
  };
  const Case table[] = {
      {FileFailure::no_space, 27, 61},        {FileFailure::not_ready, 24, 71},
      {FileFailure::write_fault, 25, 25},     {FileFailure::lock_violation, 70, 70},
      {FileFailure::write_protected, 70, 70}, {FileFailure::access_denied, 57, 75},
      {FileFailure::other, 57, 75},
  };
  const std::string block(65536 - 4, 'b');
  for (const Case& c : table) {
    for (const bool device : {true, false}) {
      recording.printer_device = device;
      const int expected = device ? c.on_device : c.on_disk;
      const std::string what =
          std::to_string(static_cast<int>(c.failure)) + (device ? " device" : " disk");
      // At the close.
      recording.fail_writes_from(recording.bytes_written() + 4, c.failure);
      io::open_printer(run.io, io::printer_channel, "LPT1");
      EXPECT_EQ(error_of_write("fine"), 0);
      EXPECT_EQ(error_of_write("fails"), 0);
      EXPECT_EQ(error_number_of([&] { io::close_channel(run.io, io::printer_channel); }), expected)
          << what;
      // On the write that fills the block; the channel stays open after it.
      recording.fail_writes_from(recording.bytes_written() + 4, c.failure);
      io::open_printer(run.io, io::printer_channel, "LPT1");
      EXPECT_EQ(error_of_write("fine"), 0);
      EXPECT_EQ(error_of_write(block), expected) << what;
      io::close_channel(run.io, io::printer_channel);
    }
  }
  // Each time the bytes before the failing one reached the host, and nothing after them.
  std::string passed;
  for (std::size_t i = 0; i < std::size(table) * 2 * 2; ++i) passed += "fine";
  EXPECT_EQ(recording.passed(), passed);
}

// A host that takes fewer bytes than it was given, without a failure, fails the request too.
TEST_F(PrinterChannel, ShortWrites) {
  for (const bool device : {true, false}) {
    recording.printer_device = device;
    recording.shorten_write_at(recording.bytes_written() + 3);
    io::open_printer(run.io, io::printer_channel, "LPT1");
    EXPECT_EQ(error_of_write("abcdef"), 0);
    EXPECT_EQ(error_of_write("gh"), 0);
    EXPECT_EQ(error_number_of([&] { io::close_channel(run.io, io::printer_channel); }),
              device ? 57 : 61);
    recording.shorten_write_at(recording.bytes_written() + 65530);
    io::open_printer(run.io, io::printer_channel, "LPT1");
    EXPECT_EQ(error_of_write(std::string(65536, 'i')), device ? 57 : 61);
    io::close_channel(run.io, io::printer_channel);
  }
  const std::string taken = "abc" + std::string(65530, 'i');
  EXPECT_EQ(recording.passed(), taken + taken);
}

TEST_F(PrinterChannel, CloseFailures) {
  for (const bool device : {true, false}) {
    recording.printer_device = device;
    recording.fail_closes(FileFailure::command_failed);
    io::open_printer(run.io, io::printer_channel, "LPT1");
    EXPECT_EQ(error_number_of([&] { io::close_channel(run.io, io::printer_channel); }),
              device ? 57 : 75);
    // The number is free again even so.
    io::open_printer(run.io, io::printer_channel, "LPT1");
    recording.fail_closes(FileFailure::none);
    io::close_channel(run.io, io::printer_channel);
  }
}

TEST_F(PrinterChannel, CloseAllClosesEveryChannelAndReportsTheFirstFailure) {
  run.tree.file("A", "a\r\n");
  io::open_source_file(run.io, io::source_channel, "A");
  io::open_printer(run.io, io::printer_channel, "LPT1");
  recording.fail_closes(FileFailure::no_space);
  EXPECT_EQ(error_number_of([&] { io::close_all_channels(run.io); }), 61);  // the disk file's close
  EXPECT_EQ(recording.closes(), 2u);
  EXPECT_EQ(recording.open_files(), 0u);
  EXPECT_EQ(error_number_of([&] { io::close_all_channels(run.io); }), 0);
}

TEST_F(PrinterChannel, ReadFailures) {
  struct Case {
    FileFailure failure;
    int on_device;
    int on_disk;
  };
  const Case table[] = {
      {FileFailure::lock_violation, 70, 70},
      {FileFailure::write_fault, 25, 25},
      {FileFailure::not_ready, 24, 71},
      {FileFailure::other, 57, 75},
  };
  for (const Case& c : table) {
    for (const bool device : {true, false}) {
      run.tree.file("A", std::string(70'000, 'a') + "\r\n");
      recording.source_device = device;
      recording.fail_reads_after(recording.reads() + 1, c.failure);
      io::open_source_file(run.io, io::source_channel, "A");
      EXPECT_EQ(error_number_of([&] { io::read_line(run.io, io::source_channel); }),
                device ? c.on_device : c.on_disk)
          << static_cast<int>(c.failure) << (device ? " device" : " disk");
      io::close_channel(run.io, io::source_channel);
    }
  }
}

}  // namespace
