#include <gtest/gtest.h>

#include <string>

#include "io/channels/channel_table.h"
#include "io/channels/channels.h"
#include "platform/files/host_files.h"
#include "support/error_number_of.h"
#include "support/test_run.h"

namespace {

using platform::FileFailure;
using support::error_number_of;

class ChannelOpen : public testing::Test {
 protected:
  // The error of the channel's own checks of `name`: 0 when the open reached the host with the
  // name as given, whatever the host then found.
  int error_of_checks(const std::string& name) {
    const std::size_t asked = host.source_names().size();
    const int error =
        error_number_of([&] { io::open_source_file(run.io, io::source_channel, name); });
    io::close_channel(run.io, io::source_channel);
    const bool reached =
        host.source_names().size() == asked + 1 && host.source_names().back() == name;
    return reached ? 0 : error;
  }

  support::TestRun run;  // a run of its own, dropped with the test
  support::RecordingFiles& host = run.files;
};

TEST_F(ChannelOpen, NameChecks) {
  struct Case {
    std::string name;
    int error;
  };
  const Case table[] = {
      {"MAIN.BAS", 0},
      {"c:main.bas", 0},
      {"C:\\SRC\\MAIN.BAS", 0},
      {"lib/util.c", 0},
      {"LongFileName.cpp", 0},
      {"..\\X", 0},
      {"", 52},
      {"A*.BAS", 64},
      {"A?.BAS", 64},
      {std::string("A\0B", 3), 64},
      {"*:B", 64},
      // Bytes that no DOS name holds stand in host names typed in full ("c++", "a;b",
      // "log10:00.txt"); only the lookup tells whether such a name leads anywhere.
      {"A\x01"
       "B",
       0},
      {"A\x1f"
       "B",
       0},
      {"A\x7f"
       "B",
       0},
      {"A\x80"
       "B",
       0},
      {"A\xff"
       "B",
       0},
      {"A\"B", 0},
      {"A+B", 0},
      {"A,B", 0},
      {"A;B", 0},
      {"A<B", 0},
      {"A=B", 0},
      {"A>B", 0},
      {"A[B", 0},
      {"A]B", 0},
      {"A|B", 0},
      {"c++\\A.C", 0},
      {"a;b/A.C", 0},
      {"A:B", 0},  // a drive letter; only the lookup finds that A: does not exist
      {"1:B", 0},  // no drive: the colon is part of a host name
      {"1:\\X", 0},
      {"C:B:C", 0},
      {"AB:C", 0},
      {"log10:00.txt", 0},
      {std::string(255, 'N'), 0},
      {std::string(256, 'N'), 64},  // longer than a host name can be
      {std::string(256, 'N') + "\\X", 64},
      // The whole path is not limited, as the drive reaches any path the host does.
      {"C:\\" + std::string(255, 'N') + "\\" + std::string(255, 'N'), 0},
      {"C:" + std::string(122, 'N'), 0},
      {std::string(122, 'N'), 0},
      {std::string(123, 'N'), 0},
      {"\\" + std::string(126, 'N'), 0},
      {"\\" + std::string(127, 'N'), 0},
      {"..\\" + std::string(126, 'N'), 0},
      {"A\\..\\" + std::string(122, 'N'), 0},
      {".\\" + std::string(123, 'N'), 0},
  };
  for (const Case& c : table) {
    EXPECT_EQ(error_of_checks(c.name), c.error) << testing::PrintToString(c.name);
  }
}

TEST_F(ChannelOpen, SourceOpenFailures) {
  struct Case {
    FileFailure failure;
    int error;
  };
  const Case table[] = {
      {FileFailure::not_found, 53},       {FileFailure::path_not_found, 76},
      {FileFailure::access_denied, 75},   {FileFailure::lock_violation, 70},
      {FileFailure::write_protected, 53}, {FileFailure::other, 53},
  };
  for (const Case& c : table) {
    host.fail_source_open("MAIN.BAS", c.failure);
    EXPECT_EQ(
        error_number_of([&] { io::open_source_file(run.io, io::source_channel, "MAIN.BAS"); }),
        c.error)
        << static_cast<int>(c.failure);
  }
  // A failed open leaves the channel closed.
  EXPECT_EQ(error_number_of([&] { io::read_line(run.io, io::source_channel); }), 52);
  EXPECT_EQ(host.open_files(), 0u);
}

TEST_F(ChannelOpen, AMissingFileIsNotFound) {
  EXPECT_EQ(error_number_of([&] { io::open_source_file(run.io, io::source_channel, "NONE.TXT"); }),
            53);
}

TEST_F(ChannelOpen, PrinterOpenFailures) {
  struct Case {
    FileFailure failure;
    int error;
  };
  const Case table[] = {
      {FileFailure::path_not_found, 76}, {FileFailure::access_denied, 75},
      {FileFailure::lock_violation, 70}, {FileFailure::no_room, 67},
      {FileFailure::not_found, 75},      {FileFailure::not_ready, 75},
      {FileFailure::other, 75},
  };
  for (const Case& c : table) {
    host.fail_printer_open(c.failure);
    EXPECT_EQ(error_number_of([&] { io::open_printer(run.io, io::printer_channel, "LPT1"); }),
              c.error)
        << static_cast<int>(c.failure);
  }
  EXPECT_EQ(error_number_of(
                [&] { io::binary_write(io::binary_channel(run.io, io::printer_channel), "x"); }),
            52);
}

TEST_F(ChannelOpen, AnOpenChannelCannotBeOpenedAgain) {
  run.tree.file("A", "a");
  io::open_source_file(run.io, io::source_channel, "A");
  EXPECT_EQ(error_number_of([&] { io::open_source_file(run.io, io::source_channel, "A"); }), 55);
  io::open_printer(run.io, io::printer_channel, "LPT1");
  EXPECT_EQ(error_number_of([&] { io::open_printer(run.io, io::printer_channel, "LPT1"); }), 55);
  EXPECT_EQ(error_number_of([&] { io::open_printer(run.io, io::source_channel, "LPT1"); }), 55);
  EXPECT_EQ(host.open_files(), 2u);
}

TEST_F(ChannelOpen, ClosingIsHarmlessAndFreesTheNumber) {
  run.tree.file("A", "first\r\n");
  run.tree.file("B", "second\r\n");
  io::close_channel(run.io, io::source_channel);  // never opened
  io::open_source_file(run.io, io::source_channel, "A");
  io::close_channel(run.io, io::source_channel);
  io::close_channel(run.io, io::source_channel);
  io::open_source_file(run.io, io::source_channel, "B");
  EXPECT_EQ(io::read_line(run.io, io::source_channel), "second");
  io::close_all_channels(run.io);
  io::close_all_channels(run.io);
  EXPECT_EQ(host.open_files(), 0u);
}

// Closing them all reaches every open number, the highest too, also after channels below it
// were opened and closed again; each number is free afterwards.
TEST_F(ChannelOpen, ClosingAllReachesEveryNumber) {
  run.tree.file("A", "a\r\n");
  io::open_source_file(run.io, 3, "A");
  io::close_channel(run.io, 3);
  io::open_source_file(run.io, 3, "A");
  io::open_source_file(run.io, 128, "A");
  io::open_printer(run.io, io::max_channel_number, "LPT1");
  io::close_channel(run.io, 128);
  io::open_source_file(run.io, 200, "A");
  EXPECT_EQ(host.open_files(), 3u);
  io::close_all_channels(run.io);
  EXPECT_EQ(host.open_files(), 0u);
  for (const int number : {3, 128, 200}) io::open_source_file(run.io, number, "A");
  io::open_printer(run.io, io::max_channel_number, "LPT1");
  io::close_all_channels(run.io);
  EXPECT_EQ(host.open_files(), 0u);
}

}  // namespace
