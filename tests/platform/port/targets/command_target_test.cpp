#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/file_contents.h"
#include "support/runs/port_streams.h"
#include "support/temp_dir.h"

// The printer port on a command: the stream is its standard input, its exit status the job's.
namespace {

using platform::FileFailure;
using platform::PortOpening;
using support::file_contents;
using support::open_target;
using support::ProcessWatch;
using support::stream_of;
using support::write_in_pieces;

TEST(PortCommand, ACommandGetsTheStreamAndIsWaitedFor) {
  support::TempDir tree;
  const std::string out = tree.host("printed");
  const std::string stream = stream_of(300'000);
  PortOpening port = open_target("|cat > '" + out + "'");
  ASSERT_EQ(port.failure, FileFailure::none);
  EXPECT_TRUE(port.file->is_character_device());
  ASSERT_EQ(write_in_pieces(*port.file, stream, 4096), FileFailure::none);
  EXPECT_EQ(port.file->close(), FileFailure::none);
  EXPECT_EQ(file_contents(out), stream);
}

TEST(PortCommand, ACommandThatFailsIsADeviceFailureAtTheClose) {
  // The cat drains the input first, so the write cannot meet a closed pipe before the exit status
  // counts.
  PortOpening failing = open_target("|cat >/dev/null; exit 3");
  ASSERT_EQ(failing.failure, FileFailure::none);
  EXPECT_EQ(failing.file->write("data").failure, FileFailure::none);
  EXPECT_EQ(failing.file->close(), FileFailure::command_failed);

  // The shell itself starts, so the missing command is known only from the shell's nonzero exit.
  PortOpening missing = open_target("|no-such-command-for-prnbar 2>/dev/null");
  ASSERT_EQ(missing.failure, FileFailure::none);
  EXPECT_EQ(missing.file->close(), FileFailure::command_failed);
}

TEST(PortCommand, ACommandThatStopsReadingIsAWriteFault) {
  PortOpening port = open_target("|exit 0");
  ASSERT_EQ(port.failure, FileFailure::none);
  const std::string block(65536, 'x');
  FileFailure failure = FileFailure::none;
  for (int i = 0; i < 100 && failure == FileFailure::none; ++i)
    failure = port.file->write(block).failure;
  EXPECT_EQ(failure, FileFailure::write_fault);
  EXPECT_EQ(port.file->close(), FileFailure::none);  // the command itself succeeded
}

TEST(PortCommand, ACommandThatLeavesPartOfASmallJobUnreadFails) {
  // The whole job fits the pipe: unless the command has gone before the write, which then
  // fails, the close finds the bytes the command left, whatever its exit status says.
  for (const char* command : {"true", "head -c 100 >/dev/null", "exec 0<&-; sleep 0.1",
                              "head -c 10 >/dev/null; exit 3"}) {
    PortOpening port = open_target(std::string("|") + command);
    ASSERT_EQ(port.failure, FileFailure::none) << command;
    const FileFailure written = port.file->write(stream_of(1000)).failure;
    const FileFailure closed = port.file->close();
    EXPECT_EQ(written == FileFailure::none ? closed : written, FileFailure::write_fault) << command;
  }
  // One that takes exactly the job and no more has read all of it.
  support::TempDir tree;
  PortOpening port = open_target("|head -c 1000 >'" + tree.host("taken") + "'");
  ASSERT_EQ(port.failure, FileFailure::none);
  EXPECT_EQ(port.file->write(stream_of(1000)).failure, FileFailure::none);
  EXPECT_EQ(port.file->close(), FileFailure::none);
  EXPECT_EQ(file_contents(tree.host("taken")), stream_of(1000));
}

TEST(PortCommand, ACommandThatNeverEndsIsStoppedAfterTheStallLimit) {
  const std::chrono::milliseconds stall(200);
  ProcessWatch watch;
  // The close ends cat's input, but the sleep then outlasts the 200 ms limit.
  PortOpening port = open_target("|cat >/dev/null; sleep 60", "JOB.TXT", stall);
  ASSERT_EQ(port.failure, FileFailure::none);
  EXPECT_EQ(port.file->write("job").failure, FileFailure::none);
  EXPECT_EQ(port.file->close(), FileFailure::not_ready);
  EXPECT_TRUE(watch.all_gone());  // the shell and its sleep
}

TEST(PortCommand, AJobThatFailsStopsTheCommandBeforeItsInputEnds) {
  // A command that saw the end of its input would take the part it has for the whole job.
  struct Case {
    const char* name;
    const char* command;  // then it leaves the file "ended"
    std::size_t size;     // 1 MiB stalls a command that does not read yet
    bool closed;
  };
  const Case table[] = {
      {"never closed", "cat >/dev/null", 1000, false},
      {"stalled", "sleep 60; cat >/dev/null", 1 << 20, true},
  };
  for (const Case& c : table) {
    support::TempDir tree;
    const std::chrono::milliseconds stall(200);
    ProcessWatch watch;
    const std::string command =
        std::string("|") + c.command + "; echo end > '" + tree.host("ended") + "'";
    PortOpening port = open_target(command, "JOB.TXT", stall);
    ASSERT_EQ(port.failure, FileFailure::none) << c.name;
    const FileFailure written = write_in_pieces(*port.file, stream_of(c.size), 4096);
    if (c.closed) {
      EXPECT_EQ(written, FileFailure::not_ready) << c.name;
      EXPECT_EQ(port.file->close(), FileFailure::none) << c.name;  // the failure was the write's
    }
    port.file.reset();
    EXPECT_TRUE(watch.all_gone()) << c.name;
    EXPECT_FALSE(std::filesystem::exists(tree.host("ended"))) << c.name;
  }
}

}  // namespace
