#include "platform/printer_port.h"

#include "platform/host_file.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "support/loopback_listener.h"
#include "support/file_contents.h"
#include "support/temp_tree.h"

namespace {

using platform::FileFailure;
using platform::HostFile;
using platform::PortOpening;
using test_support::file_contents;

PortOpening open_target(const std::string& setting) {
  return platform::open_printer_port(platform::parse_printer_target(setting));
}

// Writes `bytes` in requests of `piece` bytes; the first failure, or none.
FileFailure write_in_pieces(HostFile& file, const std::string& bytes, std::size_t piece) {
  // The last piece may be shorter, as substr stops at the end: 500,000 bytes in pieces of 1500
  // make 333 full writes and one of 500. `piece` must not be zero, or the loop would never
  // advance.
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    const platform::TransferResult result = file.write(std::string_view(bytes).substr(at, piece));
    if (result.failure != FileFailure::none) return result.failure;
  }
  return FileFailure::none;
}

// A stream of every byte value, `size` bytes long.
std::string stream_of(std::size_t size) {
  std::string bytes(size, '\0');
  // 7 shares no factor with 256, so each full run of 256 bytes holds every value once, and i / 256
  // shifts the next run by one: byte 0 is 0, byte 1 is 7, byte 256 is 1. A lost or repeated run of
  // 256 bytes therefore shows in a comparison. The pattern starts over after 65,536 bytes.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 256) % 256);
  return bytes;
}

TEST(PrinterPort, AFileTargetIsReplacedByEachJob) {
  test_support::TempTree tree;
  const std::string path = tree.host("LPT1");
  // Much longer than the new job, so old bytes left behind the two new ones would show.
  tree.file("LPT1", std::string(10'000, 'o'));
  PortOpening port = open_target(path);
  ASSERT_EQ(port.failure, FileFailure::none);
  EXPECT_FALSE(port.file->is_character_device());
  // The literal is split because E is a hex digit and would otherwise be read as part of the \x
  // escape.
  EXPECT_EQ(port.file->write("\x1b" "E").failure, FileFailure::none);
  EXPECT_EQ(port.file->close(), FileFailure::none);
  EXPECT_EQ(file_contents(path), "\x1b" "E");
}

TEST(PrinterPort, AFileTargetIsCreatedAndWrittenIn64KiBBlocks) {
  test_support::TempTree tree;
  const std::string path = tree.host("out.pcl");
  const std::string stream = stream_of(3 * HostFile::cache_size + 1234);
  PortOpening port = open_target(path);
  ASSERT_EQ(port.failure, FileFailure::none);
  ASSERT_EQ(port.file->write(std::string_view(stream).substr(0, 100)).failure, FileFailure::none);
  // The first 100 bytes are still held in memory; the file exists but is empty.
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
  ASSERT_EQ(write_in_pieces(*port.file, stream.substr(100), 1000), FileFailure::none);
  // Three whole blocks have gone out; the last 1234 bytes wait for the close.
  EXPECT_EQ(std::filesystem::file_size(path), 3 * HostFile::cache_size);
  EXPECT_EQ(port.file->close(), FileFailure::none);
  EXPECT_EQ(file_contents(path), stream);
}

TEST(PrinterPort, FilesThatCannotBeOpened) {
  test_support::TempTree tree;
  EXPECT_EQ(open_target(tree.host("missing/LPT1")).failure, FileFailure::path_not_found);
  EXPECT_EQ(open_target(tree.root().string()).failure, FileFailure::access_denied);
  tree.file("plain");
  // A plain file in the place of a directory counts as a missing path, not as denied access.
  EXPECT_EQ(open_target(tree.host("plain/LPT1")).failure, FileFailure::path_not_found);
}

TEST(PrinterPort, AFifoWithoutAReaderFailsAtOnce) {
  test_support::TempTree tree;
  const std::string path = tree.host("fifo");
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  // An open that waited for a reader would hang the test here.
  EXPECT_NE(open_target(path).failure, FileFailure::none);

  // O_NONBLOCK lets the read end open with no writer yet, and makes a read with no data return at
  // once instead of hanging.
  const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  PortOpening port = open_target(path);
  ASSERT_EQ(port.failure, FileFailure::none);
  EXPECT_TRUE(port.file->is_character_device());
  EXPECT_EQ(port.file->write("abc").count, 3u);
  char buffer[8] = {};
  EXPECT_EQ(::read(reader, buffer, sizeof buffer), 3);  // written at once, not held back
  EXPECT_EQ(std::string(buffer, 3), "abc");
  EXPECT_EQ(port.file->close(), FileFailure::none);
  ::close(reader);
}

TEST(PrinterPort, APrinterThatStopsTakingBytesIsNotReady) {
  // The reader holds the FIFO open but never reads: the write waits the stall limit, then fails.
  test_support::TempTree tree;
  const std::string path = tree.host("fifo");
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  platform::set_write_stall_limit(std::chrono::milliseconds(200));
  PortOpening port = open_target(path);
  ASSERT_EQ(port.failure, FileFailure::none);
  // 1 MiB is far more than a FIFO holds by default (64 KiB on Linux), so the write has to stall
  // part of the way.
  const platform::TransferResult result = port.file->write(stream_of(1 << 20));
  // The limit outlives this port, so the default is put back before the checks.
  platform::set_write_stall_limit(platform::default_write_stall_limit);
  EXPECT_EQ(result.failure, FileFailure::not_ready);
  EXPECT_GT(result.count, 0u);  // the FIFO took what it could hold
  EXPECT_LT(result.count, 1u << 20);
  port.file->close();
  ::close(reader);
}

// /dev/full refuses every write for lack of space, and the failure must come from the write
// itself, with no close needed.
TEST(PrinterPort, AFullCharacterDeviceIsOutOfPaper) {
  PortOpening port = open_target("/dev/full");
  ASSERT_EQ(port.failure, FileFailure::none);
  EXPECT_TRUE(port.file->is_character_device());
  EXPECT_EQ(port.file->write("\x1b" "E").failure, FileFailure::no_space);
}

TEST(PrinterPort, ACommandGetsTheStreamAndIsWaitedFor) {
  test_support::TempTree tree;
  const std::string out = tree.host("printed");
  const std::string stream = stream_of(300'000);
  PortOpening port = open_target("|cat > '" + out + "'");
  ASSERT_EQ(port.failure, FileFailure::none);
  EXPECT_TRUE(port.file->is_character_device());
  ASSERT_EQ(write_in_pieces(*port.file, stream, 4096), FileFailure::none);
  EXPECT_EQ(port.file->close(), FileFailure::none);
  // Reading the file right after the close is sound only because the close waits for the command
  // to end.
  EXPECT_EQ(file_contents(out), stream);
}

TEST(PrinterPort, ACommandThatFailsIsADeviceFailureAtTheClose) {
  // cat takes all the input first, so the write succeeds and the exit status 3 can only come out
  // at the close.
  PortOpening failing = open_target("|cat >/dev/null; exit 3");
  ASSERT_EQ(failing.failure, FileFailure::none);
  EXPECT_EQ(failing.file->write("data").failure, FileFailure::none);
  EXPECT_EQ(failing.file->close(), FileFailure::command_failed);

  // The shell starts even though the command does not exist, so the open succeeds and the failure
  // waits for the close.
  PortOpening missing = open_target("|no-such-command-for-prnbar 2>/dev/null");
  ASSERT_EQ(missing.failure, FileFailure::none);
  EXPECT_EQ(missing.file->close(), FileFailure::command_failed);
}

TEST(PrinterPort, ACommandThatStopsReadingIsAWriteFault) {
  PortOpening port = open_target("|exit 0");
  ASSERT_EQ(port.failure, FileFailure::none);
  const std::string block(65536, 'x');
  FileFailure failure = FileFailure::none;
  // Early writes may still fit in the pipe before the command is gone, so the loop writes until
  // one fails. The failure must come back as a value: a SIGPIPE with its default action would end
  // the test program.
  for (int i = 0; i < 100 && failure == FileFailure::none; ++i) failure = port.file->write(block).failure;
  EXPECT_EQ(failure, FileFailure::write_fault);
  EXPECT_EQ(port.file->close(), FileFailure::none);  // the command itself succeeded
}

TEST(PrinterPort, ASocketGetsTheStream) {
  test_support::LoopbackListener listener;
  ASSERT_NE(listener.port(), 0);
  const std::string stream = stream_of(500'000);
  PortOpening port = open_target(listener.target());
  ASSERT_EQ(port.failure, FileFailure::none);
  EXPECT_TRUE(port.file->is_character_device());
  ASSERT_EQ(write_in_pieces(*port.file, stream, 1500), FileFailure::none);
  EXPECT_EQ(port.file->close(), FileFailure::none);
  EXPECT_EQ(listener.received(), stream);
}

TEST(PrinterPort, APeerThatResetsTheConnectionIsAWriteFault) {
  test_support::LoopbackListener listener(1000);
  PortOpening port = open_target(listener.target());
  ASSERT_EQ(port.failure, FileFailure::none);
  const std::string block(65536, 'x');
  FileFailure failure = FileFailure::none;
  // The first writes can succeed from the socket's buffers before the reset is noticed; the count
  // only bounds the loop.
  for (int i = 0; i < 1000 && failure == FileFailure::none; ++i) failure = port.file->write(block).failure;
  EXPECT_EQ(failure, FileFailure::write_fault);
  EXPECT_EQ(listener.received().size(), 1000u);
  port.file->close();
}

TEST(PrinterPort, SocketsThatCannotBeOpened) {
  // A bound socket that does not listen refuses connections; it stays bound, so no one else
  // takes its port meanwhile.
  const int bound = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // The port stays zero, so bind picks a free one and getsockname then reports which.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(::bind(bound, reinterpret_cast<sockaddr*>(&address), length), 0);
  ASSERT_EQ(::getsockname(bound, reinterpret_cast<sockaddr*>(&address), &length), 0);
  EXPECT_NE(open_target("socket://127.0.0.1:" + std::to_string(ntohs(address.sin_port))).failure,
            FileFailure::none);
  ::close(bound);
  EXPECT_NE(open_target("socket://127.0.0.1:0").failure, FileFailure::none);
}

}  // namespace
