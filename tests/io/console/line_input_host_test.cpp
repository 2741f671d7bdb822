// The prompt on the host's own terminal and streams. On a terminal, a child process reads a line
// on a pseudo-terminal while the test types at it key by key, as a person would, and looks at the
// screen it produces; with redirected streams, a child reads from a pipe and writes to one.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "io/console/console.h"
#include "io/console/line_input.h"
#include "io/numbered_error.h"
#include "io/session.h"
#include "platform/machine.h"
#include "support/terminal/terminal_pty.h"
#include "support/terminal/terminal_screen.h"

namespace {

constexpr std::string_view prompt = "Enter filename: ";

// Reads one line at the prompt and answers with it, or with how the input ended, followed by
// whether the terminal's settings came back as they were.
std::string read_at_prompt() {
  termios before{};
  tcgetattr(0, &before);
  platform::Machine machine(platform::real_host(), platform::parse_printer_target(""));
  io::Session session(machine);  // on the host's terminal
  io::set_console_column(session, 1);
  std::string answer;
  try {
    answer = "line:" + io::prompted_line_input(session, prompt);
  } catch (const io::EndOfRun& end) {
    answer = "end of run:" + std::to_string(end.status);
  }
  termios after{};
  tcgetattr(0, &after);
  const bool restored = before.c_lflag == after.c_lflag && before.c_iflag == after.c_iflag;
  return answer + (restored ? "|restored" : "|left raw");
}

TEST(LineInputOnATerminal, APersonTypesAndEdits) {
  constexpr int width = 30;
  support::PtyChild child(width, read_at_prompt);
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(child.wait_for_output(prompt));
  // One group of keystrokes a line, beside what it does.
  // clang-format off
  const std::vector<std::string> keystrokes = {
      "j", "u", "n", "k",
      "\x1b",                            // Esc alone clears the line
      "c", ":", "\\", "s", "r", "c", "\\", "h", "e", "l", "l", "o", ".", "b", "a", "s",
      "\x1b[H", "\x1b[C", "\x1b[C",      // Home, Right, Right: after "c:"
      "\x1b[2~", "x", "y",               // Ins, then "xy" goes in before "\"
      "\x1b[D", "Y",                     // Left goes back to replace mode: "Y" over "y"
      "\x1b[1;5C", "\x1b[1;5C", "Z",     // Ctrl+Right twice, to "hello", whose "h" Z replaces
      "\x1b[F", "\x7f", "\x7f", "\x7f",  // End, three Backspaces
      "c", "\x1b[A",                     // Up is refused with a beep
  };
  // clang-format on
  for (const std::string& keys : keystrokes) {
    ASSERT_TRUE(child.type(keys)) << testing::PrintToString(keys);
  }
  ASSERT_TRUE(child.type("\r"));
  EXPECT_EQ(child.answer(), "line:c:xY\\src\\Zello.c|restored");
  EXPECT_TRUE(WIFEXITED(child.wait_exit()));

  // The screen shows the prompt and the edited line, which runs on to a second row.
  support::Screen screen(width);
  screen.feed(child.output());
  const std::string shown = std::string(prompt) + "c:xY\\src\\Zello.c";
  EXPECT_EQ(screen.row(0), shown.substr(0, width));
  EXPECT_EQ(screen.row(1), shown.substr(width));
  EXPECT_EQ(screen.row(2), "");
  EXPECT_EQ(screen.cursor_row(), 2);
  EXPECT_EQ(screen.cursor_col(), 0);
  EXPECT_EQ(screen.beeps, 1);
  EXPECT_EQ(screen.unknown, "");
}

TEST(LineInputOnATerminal, CtrlCBreaksAndWaitsForAKey) {
  support::PtyChild child(80, read_at_prompt);
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(child.wait_for_output(prompt));
  for (const char* keys : {"a", "b", "c"}) ASSERT_TRUE(child.type(keys));
  ASSERT_TRUE(child.type("\x03"));
  ASSERT_TRUE(child.wait_for_output("Hit any key to return to system"));
  // Keys pressed during the short pause are discarded, so press again until one is taken.
  bool taken = false;
  for (int attempt = 0; attempt < 30 && !taken; ++attempt)
    taken = child.type("k", std::chrono::seconds(1));
  ASSERT_TRUE(taken);
  EXPECT_EQ(child.answer(), "end of run:130|restored");
  EXPECT_TRUE(WIFEXITED(child.wait_exit()));

  support::Screen screen(80);
  screen.feed(child.output());
  EXPECT_EQ(screen.row(0), "Enter filename: abc*Break*");
  EXPECT_EQ(screen.row(1), "Hit any key to return to system");
  EXPECT_EQ(screen.cursor_row(), 2);
  EXPECT_EQ(screen.cursor_col(), 0);
}

// Everything a pipe gives until its writer closes it.
std::string read_all(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t count; (count = read(fd, buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(count));
  }
  return text;
}

TEST(LineInputRedirected, ReadsLinesFromStandardInputUntilItsEnd) {
  int input[2], output[2], answers[2];
  ASSERT_EQ(pipe(input), 0);
  ASSERT_EQ(pipe(output), 0);
  ASSERT_EQ(pipe(answers), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    alarm(30);  // a child that hangs ends itself
    dup2(input[0], 0);
    dup2(output[1], 1);
    for (const int fd : {input[0], input[1], output[0], output[1], answers[0]}) close(fd);
    platform::Machine machine(platform::real_host(), platform::parse_printer_target(""));
    io::Session session(machine);  // on the host's terminal
    io::set_console_column(session, 1);
    std::string seen;
    try {
      for (;;) seen += "[" + io::prompted_line_input(session, "? ") + "]";
    } catch (const io::NumberedError& e) {
      seen += " error " + std::to_string(e.number());
    }
    const bool sent =
        write(answers[1], seen.data(), seen.size()) == static_cast<ssize_t>(seen.size());
    _exit(sent ? 0 : 1);
  }
  for (const int fd : {input[0], output[1], answers[1]}) close(fd);
  const std::string typed = "one\r\ntwo\nthree\rlast";
  ASSERT_EQ(write(input[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  close(input[1]);
  const std::string shown = read_all(output[0]);
  const std::string seen = read_all(answers[0]);
  close(output[0]);
  close(answers[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_EQ(seen, "[one][two][three][last] error " + std::to_string(io::err::input_past_end));
  EXPECT_EQ(shown, "? one\r\n? two\r\n? three\r\n? last\r\n? ");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
