/*
 * Exercises an open host file through real descriptors: ordinary files for reading, pipes for
 * writing. Reads and writes must reach the host at once, with nothing held back in between, and a
 * failed write spoils the rest of the job. Where an ending is attached, it is told of progress,
 * and the close hands it the descriptor to deliver or abandon. The pipe tests keep the reading end
 * themselves, to count the bytes that wait or to make writes fail.
 */
#include "platform/files/open_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "posix/signal_owner.h"
#include "support/temp_dir.h"

namespace {

using platform::OpenFile;

TEST(OpenFile, AnOrdinaryFileIsReadStraightFromTheHost) {
  support::TempDir tree;
  tree.file("source", std::string(100'000, 'a'));
  OpenFile file(::open(tree.host("source").c_str(), O_RDONLY), OpenFile::Use::reading);
  ASSERT_FALSE(file.is_character_device());
  char block[512];
  ASSERT_EQ(file.read(block, sizeof block).count, 512u);
  // Changed on the host after the first read: nothing of it was held back, so every later read
  // sees the change.
  const int changer = ::open(tree.host("source").c_str(), O_WRONLY);
  ASSERT_GE(changer, 0);
  const std::string changed(100'000, 'b');
  ASSERT_EQ(::pwrite(changer, changed.data(), changed.size(), 0), 100'000);
  ::close(changer);
  std::string seen(block, 512);
  // Reads on from offset 512 until a read gives no bytes, which is the end of the file.
  for (platform::TransferResult got; (got = file.read(block, sizeof block)).count > 0;) {
    seen.append(block, got.count);
  }
  EXPECT_EQ(seen, std::string(512, 'a') + std::string(100'000 - 512, 'b'));
  EXPECT_EQ(file.close(), platform::FileFailure::none);
}

TEST(OpenFile, EachWriteReachesAPipeAsItIsMade) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  // All 70,000 bytes must fit while nobody reads. A pipe holds 64 KiB by default on Linux, so
  // without the larger size the later writes would find it full.
  ASSERT_GE(::fcntl(ends[1], F_SETPIPE_SZ, 1 << 20), 1 << 20);
  OpenFile file(ends[1], OpenFile::Use::writing);
  ASSERT_TRUE(file.is_character_device());
  int waiting = -1;
  for (int i = 0; i < 70; ++i) {
    ASSERT_EQ(file.write(std::string(1000, 'p')).failure, platform::FileFailure::none);
    ASSERT_EQ(::ioctl(ends[0], FIONREAD, &waiting), 0);
    EXPECT_EQ(waiting, 1000 * (i + 1));
  }
  EXPECT_EQ(file.close(), platform::FileFailure::none);
  // The bytes outlast the closed writing end because the reading end is still open; an unchanged
  // count shows that the close adds nothing.
  ASSERT_EQ(::ioctl(ends[0], FIONREAD, &waiting), 0);
  EXPECT_EQ(waiting, 70'000);
  ::close(ends[0]);
}

TEST(OpenFile, AFailedWriteLosesTheJob) {
  // The reader has gone before the first write.
  posix::ignore_broken_pipes();
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[0]);
  OpenFile file(ends[1], OpenFile::Use::writing);
  EXPECT_EQ(file.write("first").failure, platform::FileFailure::write_fault);
  const platform::TransferResult after = file.write("after");
  EXPECT_EQ(after.failure, platform::FileFailure::write_fault);  // the job is lost
  EXPECT_EQ(after.count, 0u);
  EXPECT_EQ(file.close(), platform::FileFailure::none);  // already reported
}

// An ending that records what it is told.
class RecordingEnding final : public platform::PortEnding {
 public:
  explicit RecordingEnding(std::vector<std::string>& events) : events_(events) {}
  void written(std::uint64_t size) override { events_.push_back(std::to_string(size)); }
  // The ending owns the descriptor once it is called, so both this and abandon must close it, or
  // each case would leak one.
  platform::FileFailure deliver(int fd) override {
    events_.push_back("deliver");
    ::close(fd);
    return platform::FileFailure::none;
  }
  platform::FileFailure abandon(int fd, platform::FileFailure) override {
    events_.push_back("abandon");
    ::close(fd);
    return platform::FileFailure::none;
  }

 private:
  std::vector<std::string>& events_;
};

TEST(OpenFile, TheEndingLearnsHowMuchOfTheJobTheHostHasTaken) {
  // Writing to a pipe without a reader raises SIGPIPE, which would kill the test process before
  // the write could return its error.
  posix::ignore_broken_pipes();
  struct Case {
    const char* name;
    bool reader_gone;
    std::vector<std::string> events;
  };
  // The sizes are running totals, not the length of each write: 1000, then 1000 + 2000 = 3000.
  const Case table[] = {
      {"taken", false, {"1000", "3000", "deliver"}},
      {"refused", true, {"abandon"}},  // nothing was taken, and the job is lost
  };
  for (const Case& c : table) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    if (c.reader_gone) ::close(ends[0]);
    // Declared before the file, so that it is destroyed after it: the ending inside the file holds
    // a reference to this list.
    std::vector<std::string> events;
    OpenFile file(ends[1], OpenFile::Use::writing, std::make_unique<RecordingEnding>(events));
    file.write(std::string(1000, 'a'));
    file.write(std::string(2000, 'b'));
    file.close();
    EXPECT_EQ(events, c.events) << c.name;
    // In the refused case this end is already closed, and its number may by now belong to another
    // descriptor.
    if (!c.reader_gone) ::close(ends[0]);
  }
}

TEST(OpenFile, RequestsInTheWrongDirectionFail) {
  support::TempDir tree;
  tree.file("source", "abc");
  OpenFile reading(::open(tree.host("source").c_str(), O_RDONLY), OpenFile::Use::reading);
  EXPECT_NE(reading.write("x").failure, platform::FileFailure::none);
  OpenFile writing(::open(tree.host("source").c_str(), O_WRONLY), OpenFile::Use::writing);
  char byte = 0;
  EXPECT_NE(writing.read(&byte, 1).failure, platform::FileFailure::none);
}

}  // namespace
