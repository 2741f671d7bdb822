// The progress line of a terminal: written in place only on a terminal, never wider than it,
// only once its delay has passed, and erased without a trace.

#include "posix/status_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <string>

namespace {

using namespace std::chrono_literals;
using posix::StatusLine;

// A pseudo-terminal of `columns` columns without the line discipline's changes to output.
class Pty {
 public:
  explicit Pty(int columns) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = 24;
    termios raw{};
    cfmakeraw(&raw);
    ok_ = openpty(&master_, &slave_, nullptr, &raw, &size) == 0;
  }
  ~Pty() {
    if (ok_) {
      close(master_);
      close(slave_);
    }
  }
  bool ok() const { return ok_; }
  int slave() const { return slave_; }
  // What reached the terminal since the last call.
  std::string written() {
    std::string text;
    for (pollfd fd{master_, POLLIN, 0}; poll(&fd, 1, 50) > 0;) {
      char buffer[512];
      const ssize_t count = read(master_, buffer, sizeof buffer);
      if (count <= 0) break;
      text.append(buffer, static_cast<std::size_t>(count));
    }
    return text;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  bool ok_ = false;
};

TEST(StatusLine, IsWrittenInPlaceCutToTheTerminalsWidthAndErased) {
  Pty pty(12);
  ASSERT_TRUE(pty.ok());
  StatusLine line(pty.slave(), 0ms);
  ASSERT_TRUE(line.on_terminal());
  EXPECT_TRUE(line.due());
  EXPECT_EQ(line.delay_left(), 0ms);
  struct Case {
    std::string text;
    std::string written;
  };
  for (
      const Case& c : std::initializer_list<Case>{
          {"page 1", "\r\x1b[Kpage 1"},
          {"page 12 of 40", "\r\x1b[Kpage 12 of "},  // 11 columns: the last one stays free
          {"\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500",
           "\r\x1b[K\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500"},  // by
                                                                                           // character
      }) {
    line.show(c.text);
    // Asked at once, before the terminal is read (which waits): not again within a tenth of a
    // second of a rewrite.
    EXPECT_FALSE(line.due()) << c.text;
    EXPECT_EQ(pty.written(), c.written) << c.text;
  }
  line.hide();
  EXPECT_EQ(pty.written(), "\r\x1b[K");
  line.hide();  // nothing is shown: nothing to erase
  EXPECT_EQ(pty.written(), "");
}

TEST(StatusLine, WaitsForItsDelay) {
  Pty pty(80);
  ASSERT_TRUE(pty.ok());
  StatusLine line(pty.slave(), std::chrono::hours(1));
  EXPECT_FALSE(line.due());
  EXPECT_GT(line.delay_left(), 59min);
}

TEST(StatusLine, WritesNothingWhereNoTerminalIs) {
  int pipe_ends[2];
  ASSERT_EQ(pipe2(pipe_ends, O_NONBLOCK), 0);
  {
    StatusLine line(pipe_ends[1], 0ms);
    EXPECT_FALSE(line.on_terminal());
    EXPECT_FALSE(line.due());
    line.show("page 1");
    line.hide();
  }
  char byte;
  EXPECT_EQ(read(pipe_ends[0], &byte, 1), -1);  // empty
  close(pipe_ends[0]);
  close(pipe_ends[1]);
}

}  // namespace
