#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "support/runs/loopback_listener.h"
#include "support/runs/port_streams.h"

// The printer port on a network printer: a job is taken when the printer closes the connection.
namespace {

using platform::FileFailure;
using platform::PortOpening;
using support::LoopbackListener;
using support::open_target;
using support::stream_of;
using support::write_in_pieces;

TEST(PortSocket, ASocketGetsTheStream) {
  LoopbackListener listener;
  ASSERT_NE(listener.port(), 0);
  const std::string stream = stream_of(500'000);
  PortOpening port = open_target(listener.target());
  ASSERT_EQ(port.failure, FileFailure::none);
  EXPECT_TRUE(port.file->is_character_device());
  ASSERT_EQ(write_in_pieces(*port.file, stream, 1500), FileFailure::none);
  EXPECT_EQ(port.file->close(), FileFailure::none);
  EXPECT_EQ(listener.received(), stream);
}

TEST(PortSocket, APrinterThatNeverTakesTheJobFailsAtTheClose) {
  // The bytes fit in the host's buffers, so every write succeeds; only the printer's close
  // tells that it took the job.
  struct Case {
    const char* name;
    bool reads;
    int chatter_ms;
  };
  const Case table[] = {
      {"never reads", false, 0},
      {"reads, never closes", true, 0},
      {"reads, talks, never closes", true, 50},
  };
  for (const Case& c : table) {
    LoopbackListener listener(LoopbackListener::Printer{
        .reads = c.reads, .holds = true, .chatter = std::chrono::milliseconds(c.chatter_ms)});
    const std::chrono::milliseconds stall(200);
    PortOpening port = open_target(listener.target(), "JOB.TXT", stall);
    ASSERT_EQ(port.failure, FileFailure::none) << c.name;
    ASSERT_EQ(write_in_pieces(*port.file, stream_of(20'000), 1500), FileFailure::none) << c.name;
    EXPECT_EQ(port.file->close(), FileFailure::not_ready) << c.name;
  }
}

TEST(PortSocket, APrinterThatKeepsTakingBytesIsWaitedForPastTheStallLimit) {
  // A small window and slow reads: draining the job takes several stall limits, but no pause
  // between two reads comes near one.
  LoopbackListener listener(LoopbackListener::Printer{
      .piece = 1024, .pause = std::chrono::milliseconds(20), .window = 4096});
  const std::chrono::milliseconds stall(300);
  const std::string stream = stream_of(60'000);
  PortOpening port = open_target(listener.target(), "JOB.TXT", stall);
  ASSERT_EQ(port.failure, FileFailure::none);
  ASSERT_EQ(write_in_pieces(*port.file, stream, 1500), FileFailure::none);
  EXPECT_EQ(port.file->close(), FileFailure::none);
  EXPECT_EQ(listener.received(), stream);
}

TEST(PortSocket, AnAbandonedJobResetsTheConnection) {
  LoopbackListener listener;
  PortOpening port = open_target(listener.target());
  ASSERT_EQ(port.failure, FileFailure::none);
  ASSERT_EQ(write_in_pieces(*port.file, stream_of(100'000), 1500), FileFailure::none);
  port.file.reset();  // never closed
  EXPECT_TRUE(listener.reset_by_sender());
}

TEST(PortSocket, APeerThatResetsTheConnectionIsAWriteFault) {
  LoopbackListener listener(1000);
  PortOpening port = open_target(listener.target());
  ASSERT_EQ(port.failure, FileFailure::none);
  const std::string block(65536, 'x');
  FileFailure failure = FileFailure::none;
  for (int i = 0; i < 1000 && failure == FileFailure::none; ++i)
    failure = port.file->write(block).failure;
  EXPECT_EQ(failure, FileFailure::write_fault);
  EXPECT_EQ(listener.received().size(), 1000u);
  port.file->close();
}

TEST(PortSocket, SocketsThatCannotBeOpened) {
  // A bound socket that does not listen refuses connections; it stays bound, so no one else
  // takes its port meanwhile.
  const int bound = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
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
