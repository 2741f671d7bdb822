#include "platform/port/printer_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "support/file_contents.h"
#include "support/runs/port_streams.h"
#include "support/temp_dir.h"

// The printer port on a host path: ordinary files get each job whole, FIFOs and devices are
// written as they are.
namespace {

using platform::FileFailure;
using platform::PortOpening;
using support::file_contents;
using support::open_target;
using support::open_target_in;
using support::stream_of;
using support::write_in_pieces;

using support::Names;
using support::names_in;

// Prints a job to `path` that a file size limit fails; 0 when the write failed and the close
// abandoned the job without a failure of its own.
int job_under_size_limit(const std::string& path) {
  const rlimit limit{100'000, 100'000};
  ::signal(SIGXFSZ, SIG_IGN);
  ::setrlimit(RLIMIT_FSIZE, &limit);
  PortOpening port = open_target(path);
  const FileFailure written = write_in_pieces(*port.file, stream_of(200'000), 1000);
  const FileFailure closed = port.file->close();
  return written != FileFailure::none && closed == FileFailure::none ? 0 : 1;
}

TEST(PrinterPort, AFileTargetIsReplacedByEachJob) {
  support::TempDir tree;
  const std::string path = tree.host("LPT1");
  tree.file("LPT1", std::string(10'000, 'o'));
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  PortOpening port = open_target(path);
  ASSERT_EQ(port.failure, FileFailure::none);
  EXPECT_FALSE(port.file->is_character_device());
  EXPECT_EQ(port.file
                ->write("\x1b"
                        "E")
                .failure,
            FileFailure::none);
  EXPECT_EQ(port.file->close(), FileFailure::none);
  EXPECT_EQ(file_contents(path),
            "\x1b"
            "E");
  EXPECT_EQ(std::filesystem::status(path).permissions(), static_cast<std::filesystem::perms>(0640));
  EXPECT_EQ(names_in(tree.path()), Names{"LPT1"});
}

// The size of the file without a name that this process holds open in `directory`; -1 when it
// holds none.
long long unnamed_file_size(const std::filesystem::path& directory) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const std::string leads_to = std::filesystem::read_symlink(entry.path(), error).string();
    if (error || !leads_to.starts_with(directory.string() + "/#") ||
        !leads_to.ends_with(" (deleted)"))
      continue;
    struct stat status {};
    if (::fstat(std::stoi(entry.path().filename().string()), &status) == 0) return status.st_size;
  }
  return -1;
}

TEST(PrinterPort, AFileTargetIsWrittenAsANewFileWithoutANameUntilTheClose) {
  // The job goes to a new file beside the target, which has no name, so that no scan of another
  // run finds the job in the making; it replaces the target at the close. Each write reaches the
  // new file as it is made.
  support::TempDir tree;
  const std::string path = tree.host("out.pcl");
  const std::string stream = stream_of(3 * 64 * 1024 + 1234);
  PortOpening port = open_target(path);
  ASSERT_EQ(port.failure, FileFailure::none);
  ASSERT_EQ(port.file->write(std::string_view(stream).substr(0, 100)).failure, FileFailure::none);
  EXPECT_EQ(names_in(tree.path()), Names{});
  EXPECT_EQ(unnamed_file_size(tree.path()), 100);
  ASSERT_EQ(write_in_pieces(*port.file, stream.substr(100), 1000), FileFailure::none);
  EXPECT_EQ(unnamed_file_size(tree.path()), static_cast<long long>(stream.size()));
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(port.file->close(), FileFailure::none);
  EXPECT_EQ(file_contents(path), stream);
  EXPECT_EQ(names_in(tree.path()), Names{"out.pcl"});
}

TEST(PrinterPort, TwoJobsAtOnceLeaveTheLastOneClosedWhole) {
  support::TempDir tree;
  const std::string path = tree.host("LPT1");
  const std::string first = stream_of(200'000), second(70'000, 's');
  PortOpening one = open_target(path);
  PortOpening two = open_target(path);
  ASSERT_EQ(one.failure, FileFailure::none);
  ASSERT_EQ(two.failure, FileFailure::none);
  ASSERT_EQ(write_in_pieces(*one.file, first, 4096), FileFailure::none);
  ASSERT_EQ(write_in_pieces(*two.file, second, 4096), FileFailure::none);
  EXPECT_EQ(one.file->close(), FileFailure::none);
  EXPECT_EQ(file_contents(path), first);
  EXPECT_EQ(two.file->close(), FileFailure::none);
  EXPECT_EQ(file_contents(path), second);
  EXPECT_EQ(names_in(tree.path()), Names{"LPT1"});
}

TEST(PrinterPort, AJobThatFailsOrIsNeverClosedLeavesTheOldContent) {
  support::TempDir tree;
  const std::string path = tree.host("LPT1");
  tree.file("LPT1", "the last whole job");
  {
    PortOpening port = open_target(path);
    ASSERT_EQ(port.failure, FileFailure::none);
    ASSERT_EQ(write_in_pieces(*port.file, stream_of(200'000), 1000), FileFailure::none);
  }  // never closed
  EXPECT_EQ(file_contents(path), "the last whole job");
  EXPECT_EQ(names_in(tree.path()), Names{"LPT1"});

  // A file size limit fails the write that passes 100,000 bytes, as a full disk would.
  EXPECT_EXIT(std::_Exit(job_under_size_limit(path)), testing::ExitedWithCode(0), "");
  EXPECT_EQ(file_contents(path), "the last whole job");
  EXPECT_EQ(names_in(tree.path()), Names{"LPT1"});
}

TEST(PrinterPort, SymbolicLinks) {
  // The default LPT1 replaces a link planted there; a path that the user set is followed.
  struct Case {
    const char* setting;
    const char* link_target;
    bool followed;
  };
  const Case table[] = {
      {"", "victim", false},
      {"", "missing", false},
      {"LPT1", "victim", true},
      {"LPT1", "missing", true},  // a dangling link: the job creates its target
  };
  for (const Case& c : table) {
    support::TempDir tree;
    tree.file("victim", "precious");
    ASSERT_EQ(::symlink(c.link_target, tree.host("LPT1").c_str()), 0);
    PortOpening port = open_target_in(tree.path(), c.setting);
    ASSERT_EQ(port.failure, FileFailure::none) << c.setting << c.link_target;
    ASSERT_EQ(port.file->write("job").failure, FileFailure::none);
    ASSERT_EQ(port.file->close(), FileFailure::none);
    const std::string target = tree.host(c.link_target);
    EXPECT_EQ(std::filesystem::is_symlink(tree.host("LPT1")), c.followed)
        << c.setting << c.link_target;
    EXPECT_EQ(file_contents(tree.host("LPT1")), "job") << c.setting << c.link_target;
    EXPECT_EQ(file_contents(tree.host("victim")),
              c.followed && target == tree.host("victim") ? "job" : "precious")
        << c.setting << c.link_target;
    EXPECT_EQ(std::filesystem::exists(target), c.followed || target == tree.host("victim"))
        << c.setting << c.link_target;
  }
}

TEST(PrinterPort, TheDefaultPortReplacesAFifoSocketOrDeviceNodePlantedThere) {
  // Whatever stands as the default LPT1 is replaced by a new file: it never receives the job.
  for (const char* kind : {"fifo", "socket", "device"}) {
    support::TempDir tree;
    const std::string path = tree.host("LPT1");
    int planted = -1;  // the planter's end: a FIFO's reader or the listening socket
    if (kind == std::string("fifo")) {
      ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
      planted = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    } else if (kind == std::string("socket")) {
      planted = ::socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      ASSERT_LT(path.size(), sizeof address.sun_path);
      path.copy(address.sun_path, path.size());
      ASSERT_EQ(::bind(planted, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
      ASSERT_EQ(::listen(planted, 1), 0);
    } else {
      struct stat null_device {};
      ASSERT_EQ(::stat("/dev/null", &null_device), 0);
      if (::mknod(path.c_str(), S_IFCHR | 0666, null_device.st_rdev) != 0) {
        std::cout << "no device node case: " << std::strerror(errno) << "\n";
        continue;
      }
    }
    PortOpening port = open_target_in(tree.path(), "");
    ASSERT_EQ(port.failure, FileFailure::none) << kind;
    EXPECT_FALSE(port.file->is_character_device()) << kind;
    ASSERT_EQ(port.file->write("job").failure, FileFailure::none);
    ASSERT_EQ(port.file->close(), FileFailure::none) << kind;
    ASSERT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path))) << kind;
    EXPECT_EQ(file_contents(path), "job") << kind;
    if (kind == std::string("fifo")) {
      char stolen[8];
      EXPECT_LE(::read(planted, stolen, sizeof stolen), 0);
    }
    if (planted >= 0) ::close(planted);
    EXPECT_EQ(names_in(tree.path()), Names{"LPT1"}) << kind;
  }
}

// Prints "job" to `path` as a user who is not the super-user, who is bound by permissions.
int job_as_ordinary_user(const std::string& path) {
  if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 2;
  PortOpening port = open_target(path);
  if (!port.file || port.file->write("job").failure != FileFailure::none) return 1;
  return port.file->close() == FileFailure::none ? 0 : 1;
}

TEST(PrinterPort, AFileInADirectoryThatTakesNoNewFileIsWrittenInPlace) {
  support::TempDir tree;
  tree.directory("shared");
  tree.file("shared/out.pcl", "old");
  ASSERT_EQ(::chmod(tree.path().c_str(), 0755), 0);
  ASSERT_EQ(::chmod(tree.host("shared/out.pcl").c_str(), 0666), 0);
  ASSERT_EQ(::chmod(tree.host("shared").c_str(), 0555), 0);
  EXPECT_EXIT(std::_Exit(job_as_ordinary_user(tree.host("shared/out.pcl"))),
              testing::ExitedWithCode(0), "");
  EXPECT_EQ(file_contents(tree.host("shared/out.pcl")), "job");
  EXPECT_EQ(names_in(tree.host("shared")), Names{"out.pcl"});
  ::chmod(tree.host("shared").c_str(), 0755);
}

TEST(PrinterPort, ATargetWhoseNameIsAsLongAsTheFileSystemTakes) {
  for (const std::size_t length : {230u, 250u, 255u}) {
    support::TempDir tree;
    const std::string path = tree.host(std::string(length, 'n'));
    tree.file(std::string(length, 'n'), "the last whole job");
    PortOpening port = open_target(path);
    ASSERT_EQ(port.failure, FileFailure::none) << length;
    ASSERT_EQ(port.file->write("job").failure, FileFailure::none);
    EXPECT_EQ(port.file->close(), FileFailure::none) << length;
    EXPECT_EQ(file_contents(path), "job") << length;
    EXPECT_EQ(names_in(tree.path()), Names{std::string(length, 'n')}) << length;
  }
}

TEST(PrinterPort, FilesThatCannotBeOpened) {
  support::TempDir tree;
  EXPECT_EQ(open_target(tree.host("missing/LPT1")).failure, FileFailure::path_not_found);
  EXPECT_EQ(open_target(tree.path().string()).failure, FileFailure::access_denied);
  tree.file("plain");
  EXPECT_EQ(open_target(tree.host("plain/LPT1")).failure, FileFailure::path_not_found);
}

TEST(PrinterPort, AFifoWithoutAReaderFailsAtOnce) {
  support::TempDir tree;
  const std::string path = tree.host("fifo");
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  EXPECT_NE(open_target(path).failure, FileFailure::none);

  const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  PortOpening port = open_target(path);
  ASSERT_EQ(port.failure, FileFailure::none);
  EXPECT_TRUE(port.file->is_character_device());
  EXPECT_EQ(port.file->write("abc").count, 3u);
  char buffer[8] = {};
  EXPECT_EQ(::read(reader, buffer, sizeof buffer), 3);  // each write goes to the host as it is
  EXPECT_EQ(std::string(buffer, 3), "abc");
  EXPECT_EQ(port.file->close(), FileFailure::none);
  ::close(reader);
}

// A FIFO in a tree whose reader holds it open and never reads.
class UnreadFifo {
 public:
  explicit UnreadFifo(const support::TempDir& tree) : path_(tree.host("fifo")) {
    if (::mkfifo(path_.c_str(), 0600) == 0) reader_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK);
  }
  ~UnreadFifo() {
    if (reader_ >= 0) ::close(reader_);
  }
  UnreadFifo(const UnreadFifo&) = delete;
  UnreadFifo& operator=(const UnreadFifo&) = delete;
  bool open() const { return reader_ >= 0; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  int reader_ = -1;
};

TEST(PrinterPort, APrinterThatStopsTakingBytesIsNotReady) {
  // The reader holds the FIFO open but never reads: the write waits the stall limit, then fails.
  support::TempDir tree;
  const UnreadFifo fifo(tree);
  ASSERT_TRUE(fifo.open());
  const std::chrono::milliseconds stall(200);
  PortOpening port = open_target(fifo.path(), "JOB.TXT", stall);
  ASSERT_EQ(port.failure, FileFailure::none);
  const platform::TransferResult result = port.file->write(stream_of(1 << 20));
  EXPECT_EQ(result.failure, FileFailure::not_ready);
  EXPECT_GT(result.count, 0u);  // the FIFO took what it could hold
  EXPECT_LT(result.count, 1u << 20);
  port.file->close();
}

TEST(PrinterPort, APseudoTerminalThatIsNeverReadIsNotReady) {
  // Its master is held but never read. Such a terminal gets a little room now and then without
  // waking its writer: the port asks again by itself, and still gives up after the stall limit.
  int master = -1;
  int slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  const std::string stream = stream_of(1 << 20);
  PortOpening port = open_target(::ttyname(slave), "JOB.TXT", std::chrono::milliseconds(300));
  ::close(slave);  // the port's own descriptor is the terminal's only writer
  ASSERT_EQ(port.failure, FileFailure::none);
  const platform::TransferResult result = port.file->write(stream);
  EXPECT_EQ(result.failure, FileFailure::not_ready);
  EXPECT_GT(result.count, 0u);
  EXPECT_LT(result.count, stream.size());
  port.file->close();
  ::close(master);
}

void ignore_interruption(int) {}

TEST(PrinterPort, SignalsMeanwhileDoNotLengthenTheStallLimit) {
  // A FIFO whose reader never reads, and a signal every 50 ms for 5 s that interrupts each wait:
  // the write still fails once the 300 ms limit has passed since the first byte was offered.
  support::TempDir tree;
  const UnreadFifo fifo(tree);
  ASSERT_TRUE(fifo.open());
  struct sigaction interrupting {
  }, previous{};
  interrupting.sa_handler = ignore_interruption;  // no SA_RESTART: each signal ends the wait
  ASSERT_EQ(::sigaction(SIGUSR1, &interrupting, &previous), 0);
  const std::chrono::milliseconds stall(300);
  PortOpening port = open_target(fifo.path(), "JOB.TXT", stall);
  ASSERT_EQ(port.failure, FileFailure::none);

  constexpr int signals = 100;
  std::atomic<int> sent{0};
  std::atomic<bool> written{false};
  const pthread_t writer = ::pthread_self();
  std::thread interrupter([&] {
    for (int i = 0; i < signals && !written; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      ::pthread_kill(writer, SIGUSR1);
      ++sent;
    }
  });
  const platform::TransferResult result = port.file->write(stream_of(1 << 20));
  const int sent_meanwhile = sent;
  written = true;
  interrupter.join();
  ::sigaction(SIGUSR1, &previous, nullptr);
  EXPECT_EQ(result.failure, FileFailure::not_ready);
  EXPECT_LT(sent_meanwhile, signals);  // it gave up while the signals still came
  port.file->close();
}

TEST(PrinterPort, AFullCharacterDeviceIsOutOfPaper) {
  // The write that the device refuses fails; the close has nothing more to report.
  PortOpening port = open_target("/dev/full");
  ASSERT_EQ(port.failure, FileFailure::none);
  EXPECT_TRUE(port.file->is_character_device());
  EXPECT_EQ(port.file
                ->write("\x1b"
                        "E")
                .failure,
            FileFailure::no_space);
  EXPECT_EQ(port.file->close(), FileFailure::none);
}

}  // namespace
