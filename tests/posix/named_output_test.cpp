/*
 * Checks how named_output sorts the path a user names for output: standard output, a file written
 * whole, a place written as it stands, a directory, a descriptor already open, or a refusal with
 * its error. Real files, links, FIFOs and sockets are made in a temporary directory and the
 * answers compared with them. Further tests check the status kept in `seen`, which is_file_seen
 * later compares with an opened descriptor, and the rules for a shared sticky directory, which
 * need root.
 */
#include "posix/named_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "support/temp_dir.h"

namespace {

using Way = posix::NamedOutput::Way;

// Must differ from the user running the test; the tests that use it run only as root, whose id is
// 0.
constexpr uid_t other_user = 1;

// What named_output gives for a path; `path` and `refusal` are checked when not empty.
struct Expected {
  // An empty path leaves the output's path unchecked, but an empty refusal still demands that the
  // output has no refusal text. A refusal that is given need only occur somewhere in the text.
  Way way;
  std::string path;
  int error = 0;
  std::string refusal;
};

void expect_output(const std::string& named, const Expected& expected) {
  // Puts the named path into each failure message, since the line reported lies in this helper and
  // is the same for every case.
  SCOPED_TRACE(named);
  const posix::NamedOutput output = posix::named_output(named);
  EXPECT_EQ(output.way, expected.way);
  if (!expected.path.empty()) {
    EXPECT_EQ(output.path, expected.path);
  }
  EXPECT_EQ(output.error, expected.error);
  if (expected.refusal.empty()) {
    EXPECT_EQ(output.refusal, "");
  } else {
    EXPECT_NE(output.refusal.find(expected.refusal), std::string::npos) << output.refusal;
  }
}

// A socket bound at `path`, closed when the object goes.
class BoundSocket {
 public:
  // bind makes the socket's entry in the file system. The address starts zeroed and one byte is
  // held back from strncpy, so the path stays terminated; a path too long for sun_path is not
  // bound at all, as its cut-off form would name another place. Callers must check bound().
  explicit BoundSocket(const std::string& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    bound_ = fd_ >= 0 && path.size() < sizeof address.sun_path &&
             ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  }
  ~BoundSocket() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor a second time.
  BoundSocket(const BoundSocket&) = delete;
  BoundSocket& operator=(const BoundSocket&) = delete;
  bool bound() const { return bound_; }

 private:
  int fd_;
  bool bound_ = false;
};

TEST(NamedOutput, EachKindOfPlaceIsWrittenItsOwnWay) {
  const support::TempDir dir;
  dir.file("old.txt", "old");
  dir.directory("folder");
  ASSERT_EQ(::mkfifo(dir.host("fifo").c_str(), 0600), 0);
  // Link targets are relative, so they resolve within the temporary directory. "to-new" leads to a
  // file that does not exist yet and must give that file's path, while "loop" leads to itself and
  // must end in ELOOP.
  ASSERT_EQ(::symlink("old.txt", dir.host("to-old").c_str()), 0);
  ASSERT_EQ(::symlink("new.txt", dir.host("to-new").c_str()), 0);
  ASSERT_EQ(::symlink("fifo", dir.host("to-fifo").c_str()), 0);
  ASSERT_EQ(::symlink("loop", dir.host("loop").c_str()), 0);
  const BoundSocket socket(dir.host("socket"));
  ASSERT_TRUE(socket.bound());

  const struct Case {
    std::string named;
    Expected expected;
  } cases[] = {
      {"-", {Way::standard_output, "-", 0, ""}},
      {dir.host("new.txt"), {Way::whole_file, dir.host("new.txt"), 0, ""}},
      {dir.host("old.txt"), {Way::whole_file, dir.host("old.txt"), 0, ""}},
      {dir.host("to-old"), {Way::whole_file, dir.host("old.txt"), 0, ""}},
      {dir.host("to-new"), {Way::whole_file, dir.host("new.txt"), 0, ""}},
      {dir.host("folder"), {Way::directory, dir.host("folder"), 0, ""}},
      {dir.host("fifo"), {Way::in_place, dir.host("fifo"), 0, ""}},
      {dir.host("to-fifo"), {Way::in_place, dir.host("fifo"), 0, ""}},
      {dir.host("socket"), {Way::in_place, dir.host("socket"), 0, ""}},
      {"/dev/null", {Way::in_place, "/dev/null", 0, ""}},
      {dir.host("none/new.txt"), {Way::refused, "", ENOENT, ""}},
      {dir.host("old.txt/new.txt"), {Way::refused, "", ENOTDIR, ""}},
      {dir.host("loop"), {Way::refused, "", ELOOP, ""}},
      {"", {Way::refused, "", ENOENT, ""}},
  };
  for (const Case& c : cases) expect_output(c.named, c.expected);
}

TEST(NamedOutput, WhatItSawIsKeptForTheCallerToCheck) {
  const support::TempDir dir;
  dir.file("old.txt", "old");
  // Sets the mode outright, so that the umask has no say in the 0640 expected below.
  ASSERT_EQ(::chmod(dir.host("old.txt").c_str(), 0640), 0);
  ASSERT_EQ(::mkfifo(dir.host("fifo").c_str(), 0600), 0);
  struct stat old {
  }, fifo{};
  ASSERT_EQ(::lstat(dir.host("old.txt").c_str(), &old), 0);
  ASSERT_EQ(::lstat(dir.host("fifo").c_str(), &fifo), 0);

  const posix::NamedOutput replaced = posix::named_output(dir.host("old.txt"));
  EXPECT_TRUE(replaced.exists);
  EXPECT_EQ(replaced.seen.st_ino, old.st_ino);
  EXPECT_EQ(replaced.seen.st_mode & 07777, 0640u);

  EXPECT_FALSE(posix::named_output(dir.host("new.txt")).exists);

  const posix::NamedOutput in_place = posix::named_output(dir.host("fifo"));
  EXPECT_TRUE(S_ISFIFO(in_place.seen.st_mode));
  EXPECT_EQ(in_place.seen.st_dev, fifo.st_dev);
  EXPECT_EQ(in_place.seen.st_ino, fifo.st_ino);

  EXPECT_TRUE(S_ISCHR(posix::named_output("/dev/null").seen.st_mode));
}

// A FIFO looked at, then swapped for an ordinary file before it is opened: the file opened is
// not the one seen, and a device opened as it was seen still is.
TEST(NamedOutput, AFilePutInThePlaceOfTheOneSeenIsKnown) {
  const support::TempDir dir;
  ASSERT_EQ(::mkfifo(dir.host("fifo").c_str(), 0600), 0);
  const posix::NamedOutput seen = posix::named_output(dir.host("fifo"));
  ASSERT_EQ(seen.way, Way::in_place);
  // Moved aside rather than removed, so that the new file cannot be given the FIFO's inode.
  ASSERT_EQ(::rename(dir.host("fifo").c_str(), dir.host("aside").c_str()), 0);
  dir.file("fifo", "planted");

  // O_NOFOLLOW makes the open fail if the name is a link, so the descriptor can only be of the
  // file now standing there.
  const int planted = ::open(dir.host("fifo").c_str(), O_WRONLY | O_NOFOLLOW);
  ASSERT_GE(planted, 0);
  EXPECT_FALSE(posix::is_file_seen(planted, seen.seen));
  ::close(planted);

  const posix::NamedOutput device = posix::named_output("/dev/null");
  const int null = ::open("/dev/null", O_WRONLY);
  ASSERT_GE(null, 0);
  EXPECT_TRUE(posix::is_file_seen(null, device.seen));
  ::close(null);
}

TEST(NamedOutput, AnOpenFileIsReachedAsTheDescriptorItIs) {
  const support::TempDir dir;
  dir.file("open.txt");
  // The descriptor must stay open until named_output has run, because its entry under
  // /proc/self/fd exists only that long.
  const int fd = ::open(dir.host("open.txt").c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  const posix::NamedOutput own = posix::named_output("/proc/self/fd/" + std::to_string(fd));
  EXPECT_EQ(own.way, Way::open_file);
  EXPECT_EQ(own.descriptor, fd);
  ::close(fd);

  if (::fcntl(STDOUT_FILENO, F_GETFD) >= 0) {  // the run has a standard output to lead to
    const posix::NamedOutput out = posix::named_output("/dev/stdout");
    EXPECT_EQ(out.way, Way::open_file);
    EXPECT_EQ(out.descriptor, STDOUT_FILENO);
  }
}

// A directory that every user may write to and whose entries only their owners may remove, as
// /tmp is: what another user put there is not written, nor is another user's link followed.
class SharedStickyDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test's body from running, so the calls to lchown there can count
    // on root's rights.
    if (::geteuid() != 0) GTEST_SKIP() << "files of another user are needed: run as root";
    dir.directory("shared");
    // mkdir's mode is subject to the umask, so the sticky bit and the write permission for all are
    // set by a separate chmod.
    ASSERT_EQ(::chmod(shared().c_str(), 01777), 0);
  }
  std::string shared(const std::string& name = "") const { return dir.host("shared/" + name); }
  void give_away(const std::string& name) const {
    // lchown changes the owner of a link itself; chown would follow it and give away the file it
    // leads to.
    ASSERT_EQ(::lchown(shared(name).c_str(), other_user, other_user), 0);
  }
  support::TempDir dir;
};

TEST_F(SharedStickyDirectory, WhatAnotherUserPutThereIsRefused) {
  dir.file("shared/theirs.txt", "theirs");
  give_away("theirs.txt");
  ASSERT_EQ(::mkfifo(shared("their-fifo").c_str(), 0666), 0);
  give_away("their-fifo");
  dir.file("shared/mine.txt", "mine");
  ASSERT_EQ(::mkfifo(shared("my-fifo").c_str(), 0666), 0);
  dir.file("own.txt", "own");
  ASSERT_EQ(::symlink(dir.host("own.txt").c_str(), shared("their-link").c_str()), 0);
  give_away("their-link");
  ASSERT_EQ(::symlink(dir.host("own.txt").c_str(), shared("my-link").c_str()), 0);

  // Both links lead to the same own.txt, so only the link's owner separates the refused row from
  // the accepted one. The refusal carries the link's path, the accepted link its target's.
  // "new.txt" does not exist, so there is no owner to object to.
  const struct Case {
    std::string name;
    Expected expected;
  } cases[] = {
      {"theirs.txt", {Way::refused, shared("theirs.txt"), EACCES, "another user's file"}},
      {"their-fifo", {Way::refused, shared("their-fifo"), EACCES, "another user's FIFO"}},
      {"their-link", {Way::refused, shared("their-link"), EACCES, "another user's link"}},
      {"mine.txt", {Way::whole_file, shared("mine.txt"), 0, ""}},
      {"my-fifo", {Way::in_place, shared("my-fifo"), 0, ""}},
      {"my-link", {Way::whole_file, dir.host("own.txt"), 0, ""}},
      {"new.txt", {Way::whole_file, shared("new.txt"), 0, ""}},
  };
  for (const Case& c : cases) expect_output(shared(c.name), c.expected);
}

}  // namespace
