/*
 * Checks how text reaches a console: where rows break, which column the cursor ends up in, how
 * control bytes show and when the closing key wait runs. A test first fills in a ScriptedTerminal
 * (width, redirection, waiting keys) and then wraps it in an InstalledTerminal, whose session the
 * io calls take. Afterwards it compares the bytes collected in terminal.output, the column
 * recorded for the session, or both, since a wrong column may show only in the next write.
 */
#include "io/console/console.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "io/session.h"
#include "support/terminal/terminal_double.h"

namespace {

using support::InstalledTerminal;
using support::ScriptedTerminal;

// A text that would run past the edge starts on a new row, unless the cursor is already at column
// 1. What counts is column - 1 + length against 80: at column 41, 40 characters make 80 and stay,
// while 41 make 81 and move down. Redirected output gets the same break in front of a text but
// none inside it or at the edge, so its column can pass 80 (41 + 40 = 81).
TEST(Console, WritesAndLineBreaks) {
  struct Case {
    const char* name;
    bool screen;
    int column;  // where the cursor stands before the write
    std::string text;
    bool line_end;
    std::string output;
    int column_after;
  };
  // Two of `forty` fill a row of 80; `hundred` takes a full row and 20 more, which leaves the
  // cursor at column 21.
  const std::string forty(40, 'a');
  const std::string hundred(100, 'b');
  // A line end comes on top of any wrap. On the screen, 40 characters at column 41 reach the edge
  // and wrap, and the line end then leaves an empty row. From column 42 they move to a new row
  // first and stop at column 41, so a single break follows them.
  const Case table[] = {
      {"40 at column 50 starts a new line", true, 50, forty, false, "\r\n" + forty, 41},
      {"40 at column 41 fits to the edge", true, 41, forty, false, forty + "\r\n", 1},
      {"41 at column 41 starts a new line", true, 41, forty + "a", false, "\r\n" + forty + "a", 42},
      {"longer than the line at column 1", true, 1, hundred, false,
       hundred.substr(0, 80) + "\r\n" + hundred.substr(80), 21},
      {"longer than the line at column 2", true, 2, hundred, false,
       "\r\n" + hundred.substr(0, 80) + "\r\n" + hundred.substr(80), 21},
      {"with line end", true, 1, "Hello", true, "Hello\r\n", 1},
      {"empty with line end", true, 30, "", true, "\r\n", 1},
      {"empty text", true, 30, "", false, "", 30},
      {"redirected: no wrap", false, 1, hundred, false, hundred, 101},
      {"redirected: 40 at column 50", false, 50, forty, false, "\r\n" + forty, 41},
      {"redirected: 40 at column 41", false, 41, forty, false, forty, 81},
      {"redirected: past the width", false, 101, "x", false, "\r\nx", 2},
      {"redirected with line end", false, 5, "Hello", true, "Hello\r\n", 1},
      {"39 and a line end at column 41 stay on the row", true, 41, forty.substr(1), true,
       forty.substr(1) + "\r\n", 1},
      {"40 and a line end at column 41 reach the edge", true, 41, forty, true, forty + "\r\n\r\n",
       1},
      {"40 and a line end at column 42 wrap at the edge", true, 42, forty, true,
       "\r\n" + forty + "\r\n", 1},
      {"longer than the line, with line end", true, 1, hundred, true,
       hundred.substr(0, 80) + "\r\n" + hundred.substr(80) + "\r\n", 1},
      {"redirected: 40 and a line end at column 41", false, 41, forty, true, forty + "\r\n", 1},
      {"redirected: 40 and a line end at column 50", false, 50, forty, true,
       "\r\n" + forty + "\r\n", 1},
      {"redirected: longer than the line, with line end", false, 1, hundred, true, hundred + "\r\n",
       1},
      {"a control byte with line end", true, 1, "a\x1b", true, "a?\r\n", 1},
  };
  for (const Case& c : table) {
    ScriptedTerminal terminal;
    terminal.output_terminal = c.screen;
    InstalledTerminal installed(terminal);
    // Changes the recorded column without writing anything, so terminal.output holds only the
    // bytes of the write under test.
    io::set_console_column(installed.session(), c.column);
    if (c.line_end) {
      io::console_write_line(installed.session(), c.text);
    } else {
      io::console_write(installed.session(), c.text);
    }
    EXPECT_EQ(terminal.output, c.output) << c.name;
    EXPECT_EQ(io::console_column(installed.session()), c.column_after) << c.name;
  }
}

// The first write leaves the cursor at column 11, where 12 more characters would need 22 of the 20
// columns, so a break goes first. The "x" then fits at column 13.
TEST(Console, FollowsTheTerminalWidth) {
  ScriptedTerminal terminal;
  terminal.columns = 20;
  InstalledTerminal installed(terminal);
  io::console_write(installed.session(), "0123456789");
  io::console_write(installed.session(), "0123456789ab");
  io::console_write_line(installed.session(), "x");
  EXPECT_EQ(terminal.output, "0123456789\r\n0123456789abx\r\n");
}

// After 49 characters the cursor is at column 50; 40 more would need 89 columns, so the second
// write can only break correctly if the first one was counted.
TEST(Console, ColumnCountsFromOneAcrossWrites) {
  ScriptedTerminal terminal;
  InstalledTerminal installed(terminal);
  EXPECT_EQ(io::console_column(installed.session()), 1);
  io::console_write(installed.session(), std::string(49, 'x'));
  EXPECT_EQ(io::console_column(installed.session()), 50);
  io::console_write(installed.session(), std::string(40, 'y'));
  EXPECT_EQ(terminal.output, std::string(49, 'x') + "\r\n" + std::string(40, 'y'));
}

// The screen is asked once what it is; a line of many writes does not ask again each time.
TEST(Console, AsksTheTerminalItsWidthOnce) {
  // Counts the calls and passes them on, so the console still gets the scripted width and wraps as
  // usual.
  struct CountingTerminal : ScriptedTerminal {
    int width_asks = 0;
    int width() override {
      ++width_asks;
      return ScriptedTerminal::width();
    }
  } terminal;
  // Has to be set before the first write: the width is asked for once, and a later change would go
  // unnoticed.
  terminal.columns = 20;
  InstalledTerminal installed(terminal);
  for (int i = 0; i < 5; ++i) io::console_write(installed.session(), "0123456789");
  io::console_write_line(installed.session());
  const std::string row = "01234567890123456789\r\n";  // two writes fill a row to the edge
  EXPECT_EQ(terminal.output, row + row + "0123456789\r\n");
  EXPECT_EQ(terminal.width_asks, 1);
}

// Each session is a screen of its own: its own width and its own cursor, from column 1, with
// nothing reset by hand.
TEST(Console, EachSessionKeepsItsOwnRecord) {
  // Both terminals stay installed together. The last write to `first` comes after `narrow` was
  // installed and must still reach `wide` at column 31, so output follows the session passed in
  // and not the latest installation.
  ScriptedTerminal wide, narrow;
  narrow.columns = 10;
  InstalledTerminal on_wide(wide);
  io::Session& first = on_wide.session();
  io::console_write(first, std::string(30, 'w'));
  InstalledTerminal on_narrow(narrow);
  io::Session& second = on_narrow.session();
  EXPECT_EQ(io::console_column(second), 1);
  io::console_write(second, std::string(15, 'n'));
  EXPECT_EQ(narrow.output, std::string(10, 'n') + "\r\n" + std::string(5, 'n'));
  EXPECT_EQ(io::console_column(first), 31);
  io::console_write(first, "x");
  EXPECT_EQ(wide.output, std::string(30, 'w') + "x");
  EXPECT_EQ(io::console_column(first), 32);
}

// A control byte in a text (an ESC in a directory given on the command line) never reaches the
// terminal: it shows as '?' and takes its one column, on the screen and redirected alike.
TEST(Console, ControlBytesShowAsQuestionMarks) {
  // The length 10 is needed because the text contains a zero byte. The literal has nine bytes of
  // its own, so the tenth is its terminating zero, which accounts for the last '?'.
  const std::pair<std::string, std::string> table[] = {
      {"D\x1b[31mIR/F.C", "D?[31mIR/F.C"},
      {std::string("a\0b\x01\x07\x0d\x0a\x1f\x7f", 10), "a?b???????"},
      {"caf\xc3\xa9 ~", "caf\xc3\xa9 ~"},  // bytes from 80h up are text
  };
  for (const bool screen : {true, false}) {
    for (const auto& [text, shown] : table) {
      ScriptedTerminal terminal;
      terminal.output_terminal = screen;
      InstalledTerminal installed(terminal);
      io::console_write(installed.session(), "x");
      io::console_write_line(installed.session(), text);
      io::console_write(installed.session(), text);
      EXPECT_EQ(terminal.output, "x" + shown + "\r\n" + shown) << testing::PrintToString(text);
      // The column moves by bytes, not by visible letters: the "caf" text has 7 bytes and ends at
      // column 8. The line end before the second write put the cursor back at column 1.
      EXPECT_EQ(io::console_column(installed.session()), 1 + static_cast<int>(text.size()));
    }
  }
}

// The same byte 07h inside a text would show as '?'; beep sends it unchanged and leaves the column
// at 3, since it takes no cell.
TEST(Console, BeepIsTheBellByte) {
  for (const bool screen : {true, false}) {
    ScriptedTerminal terminal;
    terminal.output_terminal = screen;
    InstalledTerminal installed(terminal);
    io::console_write(installed.session(), "ab");
    io::beep(installed.session());
    EXPECT_EQ(terminal.output, "ab\x07");
    EXPECT_EQ(io::console_column(installed.session()), 3);
  }
}

TEST(Console, InteractiveOnlyWhenNeitherSideIsRedirected) {
  for (const bool input : {true, false}) {
    for (const bool output : {true, false}) {
      ScriptedTerminal terminal;
      terminal.input_terminal = input;
      terminal.output_terminal = output;
      InstalledTerminal installed(terminal);
      EXPECT_EQ(io::console_is_interactive(installed.session()), input && output);
    }
  }
}

// Keys typed before the wait must not answer it, so they are discarded first. Of the two keys in
// `later`, 'k' ends the wait and '!' stays for whoever reads next. The message starts on a new row
// because "Error" left the cursor at column 6.
TEST(Console, KeyWaitOnTheConsole) {
  ScriptedTerminal terminal;
  terminal.type("typed ahead");
  terminal.later.push_back(platform::Key::character('k'));
  terminal.later.push_back(platform::Key::character('!'));
  InstalledTerminal installed(terminal);
  io::console_write(installed.session(), "Error");
  io::key_wait(installed.session());
  EXPECT_EQ(terminal.output, "Error\r\nHit any key to return to system\r\n");
  EXPECT_EQ(terminal.pauses, 1);
  EXPECT_EQ(terminal.discards, 1);
  // A fatal check, because front() on an empty queue is undefined.
  ASSERT_EQ(terminal.keys.size(), 1u);  // one key awaited after the emptying, the next left
  EXPECT_EQ(terminal.keys.front(), platform::Key::character('!'));
  EXPECT_EQ(terminal.keyboard_depth, 0);
  EXPECT_EQ(io::console_column(installed.session()), 1);
}

// One side is redirected in each round, and that is enough to skip the message, the pause and the
// reading of a key; the waiting "k" is left alone.
TEST(Console, NoKeyWaitWhenRedirected) {
  for (const bool input : {true, false}) {
    ScriptedTerminal terminal;
    terminal.input_terminal = input;
    terminal.output_terminal = !input;
    terminal.type("k");
    InstalledTerminal installed(terminal);
    io::key_wait(installed.session());
    EXPECT_EQ(terminal.output, "");
    EXPECT_EQ(terminal.keys.size(), 1u);
    EXPECT_EQ(terminal.pauses, 0);
  }
}

}  // namespace
