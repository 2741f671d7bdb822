/*
 * Runs the channel layer against a real host directory tree, with real files, pipes, shell
 * commands and loopback sockets. The shared fixture builds a machine over a temporary tree and
 * opens a session on it; the tests then read source lines through one channel or send a print job
 * through the other. Results are checked as lines read, bytes that reached the target, or the
 * error number raised, where 0 stands for success. Printer output is held in 64 KiB blocks, so a
 * failure may surface only at the close.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "io/channels/channels.h"
#include "io/session.h"
#include "platform/drive/drive.h"
#include "platform/machine.h"
#include "support/doubles/recording_files.h"
#include "support/error_number_of.h"
#include "support/file_contents.h"
#include "support/host_tree_at.h"
#include "support/runs/loopback_listener.h"
#include "support/scoped_part.h"
#include "support/scoped_port.h"
#include "support/temp_dir.h"

// The channels on the real host: source files found through drive C:, and the printer port at
// each kind of target that PRNBAR_LPT1 names.
namespace {

using support::error_number_of;
using support::file_contents;
using Lines = std::vector<std::string>;

// The members build on one another in order: the tree, the host view of it, the machine, the
// session. Destruction runs in reverse, so keep this order.
class ChannelsOnTheHost : public testing::Test {
 protected:
  Lines read_all(const std::string& dos_name) {
    io::open_source_file(session, io::source_channel, dos_name);
    Lines lines;
    // End of file is tested before each read, because a read with no line left raises error 62; an
    // empty file thus gives no lines.
    while (!io::end_of_file(session, io::source_channel))
      lines.push_back(io::read_line(session, io::source_channel));
    io::close_channel(session, io::source_channel);
    return lines;
  }

  // Returns 0 when the open succeeds, and then leaves the channel open for the caller to close.
  int error_of_source_open(const std::string& dos_name) {
    return error_number_of([&] { io::open_source_file(session, io::source_channel, dos_name); });
  }

  // Sends `writes` through channel 2 as one job.
  void print_job(const std::vector<std::string>& writes) {
    io::open_printer(session, io::printer_channel, "LPT1");
    for (const std::string& bytes : writes)
      io::binary_write(io::binary_channel(session, io::printer_channel), bytes);
    io::close_channel(session, io::printer_channel);
  }

  support::TempDir tree;
  support::HostTreeAt at_tree{tree};
  // A machine of the test's own over the host, its drive at the tree, the port at its default.
  platform::Machine machine{at_tree.host(), platform::parse_printer_target("")};
  io::Session session{machine};  // dropped first, it closes what a test left open
};

TEST_F(ChannelsOnTheHost, EveryListedFileCanBeRead) {
  struct File {
    std::string host_name;
    std::string bytes;
    Lines lines;
  };
  // Two names differ only in case, so the tree needs a case-sensitive file system. In the third
  // file CR LF is one line end and the next LF ends an empty line, giving "a", "", "b".
  const File files[] = {
      {"Main.cpp", "int main() {\n  return 0;\n}\n", {"int main() {", "  return 0;", "}"}},
      {"MAIN.CPP", "x\ry", {"x", "y"}},
      {".clang-format", "a\r\n\nb", {"a", "", "b"}},
      {"with blank.txt", "blank\n", {"blank"}},
      {"a.b.c.d", "dots", {"dots"}},
  };
  tree.directory("LongDirectoryName");
  for (const File& file : files) tree.file("LongDirectoryName/" + file.host_name, file.bytes);
  const auto view = machine.drive.contents_of(tree.host("LongDirectoryName"));
  ASSERT_TRUE(view);
  ASSERT_EQ(view->entries().size(), std::size(files));
  for (const File& file : files) {
    const platform::DirectoryEntry* entry = view->find_exact_host_name(file.host_name);
    ASSERT_TRUE(entry) << file.host_name;
    // The directory under its alias and under its long name, into which no point is inserted.
    for (const std::string directory : {"LONGDI~1\\", "longdirectoryname/"}) {
      EXPECT_EQ(read_all(directory + entry->dos_name), file.lines) << directory << entry->dos_name;
    }
  }
}

TEST_F(ChannelsOnTheHost, SourceOpenErrors) {
  tree.directory("sub");
  tree.file("sub/a.txt", "a");
  tree.file("port.pcl", "an older job");
  // Makes an existing file the printer's target: PORT.PCL below then gives 53 as a source,
  // although the file is there.
  support::ScopedPort port(machine.port, "port.pcl");
  struct Case {
    const char* name;
    int error;
  };
  // 53 is a last name that cannot be found, 76 a path that fails before it, including a file used
  // as a directory. A directory opened as a file gives 75, a wildcard 64, an empty name 52.
  const Case table[] = {
      {"SUB\\A.TXT", 0},      {"SUB\\B.TXT", 53},     {"NOSUCH\\A.TXT", 76}, {"SUB\\A.TXT\\X", 76},
      {"D:\\SUB\\A.TXT", 76}, {"1:\\SUB\\A.TXT", 76}, {"SUB", 75},           {"LPT1", 53},
      {"SUB\\PRN.TXT", 53},   {"PORT.PCL", 53},       {"SUB\\A*.TXT", 64},   {"", 52},
  };
  for (const Case& c : table) {
    EXPECT_EQ(error_of_source_open(c.name), c.error) << c.name;
    // Runs after failed opens too, so closing a channel that is not open must raise nothing.
    io::close_channel(session, io::source_channel);
  }
}

TEST_F(ChannelsOnTheHost, OnlyOrdinaryFilesAreSources) {
  // A FIFO is never shown, and its host name typed in full does not open it either: reading
  // one could wait forever.
  ASSERT_EQ(::mkfifo(tree.host("pipe").c_str(), 0600), 0);
  EXPECT_EQ(error_of_source_open("pipe"), 53);
  EXPECT_EQ(error_of_source_open("/dev/null"), 53);
}

TEST_F(ChannelsOnTheHost, TheDefaultPortIsTheFileLpt1WhichEachJobReplaces) {
  print_job({"a much longer first job", "\x0c"});
  EXPECT_EQ(file_contents(tree.host("LPT1")), "a much longer first job\x0c");
  // Shorter than the first job, so any bytes left from that one would show. The literal is split
  // because "\x1bE" would be read as a single hex escape.
  print_job(
      {"\x1b"
       "E",
       "", "\x1a\r\n"});
  EXPECT_EQ(file_contents(tree.host("LPT1")),
            "\x1b"
            "E\x1a\r\n");
  // The same port under its other names.
  io::open_printer(session, io::printer_channel, "prn");
  io::close_channel(session, io::printer_channel);
  io::open_printer(session, io::printer_channel, "C:\\LPT1.PCL");
  io::close_channel(session, io::printer_channel);
  // Nothing was written in these jobs, so opening the port is enough to empty the file.
  EXPECT_EQ(file_contents(tree.host("LPT1")), "");
}

TEST_F(ChannelsOnTheHost, TheWritesOfAJobReachTheHostAsOneStream) {
  support::RecordingFiles recording{machine.own_files};
  support::ScopedPart<platform::HostFiles> installed(machine.files, recording);
  const std::vector<std::string> writes = {
      "\x1b"
      "E",
      "00001",
      "  ",
      "text",
      "\r\n",
      "\x0c"};
  print_job(writes);
  // The six texts make 16 bytes, far below a block, so the host sees a single request at the
  // close.
  EXPECT_EQ(recording.writes(), std::vector<std::string>{"\x1b"
                                                         "E00001  text\r\n\x0c"});
  EXPECT_EQ(file_contents(tree.host("LPT1")),
            "\x1b"
            "E00001  text\r\n\x0c");
}

TEST_F(ChannelsOnTheHost, PortsThatCannotBeOpened) {
  tree.file("plain");
  struct Case {
    const char* setting;
    int error;
  };
  // A missing directory, or a file in its place, gives 76; a target that is itself a directory, or
  // a socket with an unusable port, gives 75.
  const Case table[] = {
      {"missing/LPT1", 76},
      {"plain/LPT1", 76},
      {".", 75},
      {"socket://127.0.0.1:0", 75},
      {"socket://127.0.0.1:http", 75},
  };
  for (const Case& c : table) {
    support::ScopedPort port(machine.port, c.setting);
    EXPECT_EQ(error_number_of([&] { io::open_printer(session, io::printer_channel, "LPT1"); }),
              c.error)
        << c.setting;
  }
  // The directory in front of a device name must exist, even though the name leads to the port.
  EXPECT_EQ(
      error_number_of([&] { io::open_printer(session, io::printer_channel, "NOSUCH\\LPT1"); }), 76);
  EXPECT_EQ(error_number_of([&] { io::open_printer(session, io::printer_channel, "PLAIN"); }), 75);
}

TEST_F(ChannelsOnTheHost, ACommandPort) {
  {
    support::ScopedPort port(machine.port, "|cat > '" + tree.host("printed.pcl") + "'");
    // 200,003 bytes are three full blocks and 3,395 more. The file is read right after the job, so
    // the close has to wait for the command to finish.
    print_job(
        {"\x1b"
         "E",
         std::string(200'000, 'x'), "\x0c"});
    EXPECT_EQ(file_contents(tree.host("printed.pcl")),
              "\x1b"
              "E" +
                  std::string(200'000, 'x') + "\x0c");
  }
  // The command reads all its input before it exits with 1, so no write fails and the exit status
  // alone causes the 57 at the close.
  support::ScopedPort port(machine.port, "|cat > /dev/null; exit 1");
  io::open_printer(session, io::printer_channel, "LPT1");
  io::binary_write(io::binary_channel(session, io::printer_channel), "job");
  EXPECT_EQ(error_number_of([&] { io::close_channel(session, io::printer_channel); }), 57);
}

TEST_F(ChannelsOnTheHost, ASocketPort) {
  support::LoopbackListener listener;
  support::ScopedPort port(machine.port, listener.target());
  print_job(
      {"\x1b"
       "E",
       std::string(100'000, 'y')});
  EXPECT_EQ(listener.received(),
            "\x1b"
            "E" +
                std::string(100'000, 'y'));
}

TEST_F(ChannelsOnTheHost, APrinterThatGoesAwayIsAnErrorNotACrash) {
  support::LoopbackListener listener(10);
  support::ScopedPort port(machine.port, listener.target());
  io::open_printer(session, io::printer_channel, "LPT1");
  // Exactly one block, so each write makes a request to the host instead of only being held.
  const std::string block(65536, 'z');
  int error = 0;
  // The system can still accept some data after the other end has gone, so the test writes until
  // an error appears, up to 1,000 blocks.
  for (int i = 0; i < 1000 && error == 0; ++i) {
    error = error_number_of(
        [&] { io::binary_write(io::binary_channel(session, io::printer_channel), block); });
  }
  EXPECT_EQ(error, 25);
  // The failed write left the channel open. This close is not wrapped in error_number_of, so it
  // must not raise.
  io::close_all_channels(session);
}

TEST_F(ChannelsOnTheHost, AFullDeviceIsOutOfPaper) {
  // The write waits for the rest of its 64 KiB block; the device fails it at the close.
  support::ScopedPort port(machine.port, "/dev/full");
  io::open_printer(session, io::printer_channel, "LPT1");
  io::binary_write(io::binary_channel(session, io::printer_channel),
                   "\x1b"
                   "E");
  // The full target is a character device, hence 27; a full disk file would give 61.
  EXPECT_EQ(error_number_of([&] { io::close_channel(session, io::printer_channel); }), 27);
}

}  // namespace
