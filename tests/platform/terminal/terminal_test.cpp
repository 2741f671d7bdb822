#include "platform/terminal/terminal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "support/terminal/raw_key_wait.h"
#include "support/terminal/terminal_pty.h"

namespace {

bool raw(const termios& settings) { return (settings.c_lflag & (ICANON | ECHO | ISIG)) == 0; }
bool cooked(const termios& settings) {
  return (settings.c_lflag & (ICANON | ECHO | ISIG)) == (ICANON | ECHO | ISIG) &&
         (settings.c_iflag & ICRNL) != 0;
}

// Opens the keyboard in raw mode and waits for a key that never comes.
std::string wait_in_raw_mode() {
  const rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  return support::wait_for_a_key_in_raw_mode();
}

TEST(HostTerminal, AnEndingSignalRestoresTheTerminalFirst) {
  for (const int signal_number : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    support::PtyChild child(80, wait_in_raw_mode);
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.wait_for_output("ready"));
    termios settings{};
    ASSERT_EQ(tcgetattr(child.master(), &settings), 0);
    ASSERT_TRUE(raw(settings)) << signal_number;

    kill(child.pid(), signal_number);
    const int status = child.wait_exit();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << signal_number;
    ASSERT_EQ(tcgetattr(child.master(), &settings), 0);
    EXPECT_TRUE(cooked(settings)) << signal_number;
  }
}

// The child is alone in its session, so a stop that reaches the default action is dropped, as
// for any process group that no shell would resume: the run goes on, raw again, and takes keys.
TEST(HostTerminal, AStopOrAContinueLeavesTheRunRawAndReading) {
  for (const int signal_number : {SIGTSTP, SIGCONT}) {
    support::PtyChild child(80, [signal_number] {
      // The signal is handled before raise returns.
      return support::wait_for_a_key_in_raw_mode([signal_number] { raise(signal_number); });
    });
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.wait_for_output("ready"));
    termios settings{};
    ASSERT_EQ(tcgetattr(child.master(), &settings), 0);
    EXPECT_TRUE(raw(settings)) << signal_number;
    ASSERT_EQ(write(child.master(), "x", 1), 1);
    EXPECT_EQ(child.answer(), support::a_key_came) << signal_number;
  }
}

TEST(HostTerminal, RawModeEndsWithTheSession) {
  support::PtyChild child(80, [] {
    termios settings{};
    platform::Terminal& terminal = platform::host_terminal();
    std::string seen;
    {
      platform::KeyboardSession keyboard(terminal);
      tcgetattr(0, &settings);
      seen += raw(settings) ? "raw" : "not raw";
    }
    tcgetattr(0, &settings);
    seen += cooked(settings) ? ", cooked" : ", not cooked";
    return seen;
  });
  ASSERT_TRUE(child.started());
  EXPECT_EQ(child.answer(), "raw, cooked");
}

TEST(HostTerminal, WidthOfThePseudoTerminal) {
  support::PtyChild child(132, [] {
    platform::Terminal& terminal = platform::host_terminal();
    return std::to_string(terminal.width()) + (terminal.output_is_terminal() ? " tty" : " no tty");
  });
  ASSERT_TRUE(child.started());
  EXPECT_EQ(child.answer(), "132 tty");
}

}  // namespace
