/*
 * Drives the numbered channels against a scripted host and checks which requests reach it and
 * which error number each failure becomes. Calls pass through the recorder, which injects failures
 * and counts requests, to the scripted host behind it. The same failure can give a different
 * number on a device than on a disk file, so most tests run both ways. The channels are reached
 * without a session object, so each test has to leave them closed for the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/channels.h"
#include "platform/host_files.h"
#include "support/error_number_of.h"
#include "support/recording_files.h"
#include "support/scripted_host_files.h"

namespace {

using platform::FileFailure;
using test_support::error_number_of;
using Writes = std::vector<std::string>;

class PrinterChannel : public testing::Test {
 protected:
  void TearDown() override {
    // Runs before the members are destroyed, so channels left open by a failed test still close
    // through the recorder. The error number is dropped, since a failing close is no fault of the
    // teardown.
    error_number_of([] { io::close_all_channels(); });
  }

  int error_of_write(std::string_view bytes) {
    return error_number_of([bytes] { io::binary_write(io::printer_channel, bytes); });
  }

  // The order of these three matters: the recorder refers to the host and the installation to the
  // recorder, and destruction runs in reverse, so the recorder is uninstalled before it goes.
  test_support::ScriptedHostFiles host;
  test_support::RecordingFiles recording{host};
  platform::ScopedHostFiles installed{recording};
};

TEST_F(PrinterChannel, EachWriteIsOneRequestOfExactlyItsBytes) {
  std::string every_byte;
  for (int c = 0; c < 256; ++c) every_byte += static_cast<char>(c);
  const std::string long_text(100'000, 'x');
  io::open_printer(io::printer_channel, "LPT1");
  // The literal is split because E is a hex digit and would otherwise become part of the escape.
  io::binary_write(io::printer_channel, "\x1b" "E");
  // An empty write makes no request: five writes here leave four entries in the expected list.
  io::binary_write(io::printer_channel, "");
  io::binary_write(io::printer_channel, every_byte);
  io::binary_write(io::printer_channel, "\x0c");
  io::binary_write(io::printer_channel, long_text);
  io::close_channel(io::printer_channel);
  EXPECT_EQ(host.printer_writes(), (Writes{"\x1b" "E", every_byte, "\x0c", long_text}));
  EXPECT_EQ(host.open_files(), 0u);
}

TEST_F(PrinterChannel, WriteFailures) {
  struct Case {
    FileFailure failure;
    int on_device;
    int on_disk;
  };
  const Case table[] = {
      {FileFailure::no_space, 27, 61},       {FileFailure::not_ready, 24, 71},
      {FileFailure::write_fault, 25, 25},    {FileFailure::lock_violation, 70, 70},
      {FileFailure::write_protected, 70, 70}, {FileFailure::access_denied, 57, 75},
      {FileFailure::other, 57, 75},
  };
  recording.fail_writes_after(1, FileFailure::none);
  for (const Case& c : table) {
    for (const bool device : {true, false}) {
      host.printer_is_device = device;
      // The threshold counts from the start of the recording, so it is set anew each round. With
      // nothing recorded yet it is 1: "fine" goes through and "fails" meets the failure.
      recording.fail_writes_after(recording.writes().size() + 1, c.failure);
      io::open_printer(io::printer_channel, "LPT1");
      EXPECT_EQ(error_of_write("fine"), 0);
      EXPECT_EQ(error_of_write("fails"), device ? c.on_device : c.on_disk)
          << static_cast<int>(c.failure) << (device ? " device" : " disk");
      // The channel stays open after a failed write.
      io::close_channel(io::printer_channel);
    }
  }
}

TEST_F(PrinterChannel, ShortWrites) {
  for (const bool device : {true, false}) {
    host.printer_is_device = device;
    // The next write is cut to 3 bytes: "abcdef" leaves "abc" and an error, then "gh" goes out
    // whole. Two rounds make "abcghabcgh".
    recording.shorten_write_after(recording.writes().size(), 3);
    io::open_printer(io::printer_channel, "LPT1");
    // A short write on disk gives the same number as no_space, 61, but on a device it gives 57,
    // not the 27 of no_space.
    EXPECT_EQ(error_of_write("abcdef"), device ? 57 : 61);
    EXPECT_EQ(error_of_write("gh"), 0);
    io::close_channel(io::printer_channel);
  }
  EXPECT_EQ(host.printer_stream(), "abcghabcgh");
}

TEST_F(PrinterChannel, CloseFailures) {
  for (const bool device : {true, false}) {
    host.printer_is_device = device;
    recording.fail_closes(FileFailure::command_failed);
    io::open_printer(io::printer_channel, "LPT1");
    EXPECT_EQ(error_number_of([] { io::close_channel(io::printer_channel); }), device ? 57 : 75);
    // The number is free again even so.
    io::open_printer(io::printer_channel, "LPT1");
    // Cleared after the reopening, so that this second close succeeds and frees the number for the
    // next round.
    recording.fail_closes(FileFailure::none);
    io::close_channel(io::printer_channel);
  }
}

TEST_F(PrinterChannel, CloseAllClosesEveryChannelAndReportsTheFirstFailure) {
  host.add_source("A", "a\r\n");
  io::open_source_file(io::source_channel, "A");
  io::open_printer(io::printer_channel, "LPT1");
  recording.fail_closes(FileFailure::no_space);
  EXPECT_EQ(error_number_of([] { io::close_all_channels(); }), 61);  // the disk file's close
  EXPECT_EQ(recording.closes(), 2u);
  EXPECT_EQ(host.open_files(), 0u);
  // Closes are still set to fail, so 0 shows that the failed closes left no channel to close
  // again.
  EXPECT_EQ(error_number_of([] { io::close_all_channels(); }), 0);
}

TEST_F(PrinterChannel, ReadFailures) {
  struct Case {
    FileFailure failure;
    int on_device;
    int on_disk;
  };
  const Case table[] = {
      {FileFailure::lock_violation, 70, 70}, {FileFailure::write_fault, 25, 25},
      {FileFailure::not_ready, 24, 71},      {FileFailure::other, 57, 75},
  };
  for (const Case& c : table) {
    for (const bool device : {true, false}) {
      host.add_source("A", std::string(600, 'a') + "\r\n", device);
      // One read is let through. The line is 600 characters long so that read_line has to go on to
      // the read that fails.
      recording.fail_reads_after(recording.reads() + 1, c.failure);
      io::open_source_file(io::source_channel, "A");
      EXPECT_EQ(error_number_of([] { io::read_line(io::source_channel); }), device ? c.on_device : c.on_disk)
          << static_cast<int>(c.failure) << (device ? " device" : " disk");
      io::close_channel(io::source_channel);
    }
  }
}

}  // namespace
