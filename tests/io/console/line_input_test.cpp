/*
 * Checks the prompt that reads one line, from the keyboard or from redirected input, by what it
 * returns or throws and by what it leaves on the screen. Keys or input bytes are scripted into a
 * ScriptedTerminal before it is installed, and the call under test then uses them up. Where the
 * look of the screen matters, the output is fed to a Screen, which turns it into rows, a cursor
 * position and a count of beeps; elsewhere the raw bytes are compared. The longest test also runs
 * a LineEditor beside the real input as a model of what should be showing.
 */
#include "io/console/line_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/console/console.h"
#include "io/console/line_editor.h"
#include "io/numbered_error.h"
#include "io/session.h"
#include "support/terminal/terminal_double.h"
#include "support/terminal/terminal_screen.h"

namespace {

using platform::Key;
using platform::KeyCode;
using support::InstalledTerminal;
using support::Screen;
using support::ScriptedTerminal;

// The text of `rows` screen rows from the top, each padded to the full width.
std::string rows_text(const Screen& screen, int rows, int width) {
  // Padding makes a short row and a row ending in blanks compare alike, and lets the caller check
  // several rows against a single string.
  std::string text;
  for (int r = 0; r < rows; ++r) {
    std::string row = screen.row(r);
    row.resize(static_cast<std::size_t>(width), ' ');
    text += row;
  }
  return text;
}

// Returns the number of the error that ends the input, or 0 if a line was read, so a comparison
// with an expected error fails in that case.
int error_of_input(io::Session& session) {
  try {
    io::prompted_line_input(session, "? ");
  } catch (const io::NumberedError& e) {
    return e.number();
  }
  return 0;
}

// The status the input ends the run with; -1 when it returns a line.
int end_of_run_status(io::Session& session, std::string_view prompt) {
  try {
    io::prompted_line_input(session, prompt);
  } catch (const io::EndOfRun& end) {
    return end.status;
  }
  return -1;
}

// Unlike console_write, the prompt does not move to a new row when it is too long. From column 70
// there are 11 cells left, which take "Enter filen"; the break and "ame: " complete the 18 bytes
// compared.
TEST(PromptedLineInput, PromptIsWrittenUnchangedAtTheCursor) {
  ScriptedTerminal terminal;
  terminal.press(KeyCode::enter);
  InstalledTerminal installed(terminal);
  io::set_console_column(installed.session(), 70);
  EXPECT_EQ(io::prompted_line_input(installed.session(), "Enter filename: "), "");
  // No line end before the prompt, even though it does not fit; it wraps at the edge.
  EXPECT_EQ(terminal.output.substr(0, 18), "Enter filen\r\name: ");
  EXPECT_EQ(io::console_column(installed.session()), 1);
}

TEST(PromptedLineInput, AnswersAsTyped) {
  struct Case {
    std::string typed;
    std::string line;
  };
  const Case table[] = {
      {"", ""},
      {"   ", "   "},
      {"c:\\src\\*.bas, \"x\" ", "c:\\src\\*.bas, \"x\" "},
  };
  for (const Case& c : table) {
    ScriptedTerminal terminal;
    terminal.type(c.typed);
    terminal.press(KeyCode::enter);
    InstalledTerminal installed(terminal);
    EXPECT_EQ(io::prompted_line_input(installed.session(), "Enter filename: "), c.line);
    Screen screen(80);
    screen.feed(terminal.output);
    const std::string shown = "Enter filename: " + c.line;
    // Screen rows come without their trailing blanks, so the expected text is cut the same way.
    // For an empty line this leaves "Enter filename:" without its blank. The prompt contains
    // letters, so the search always finds something.
    EXPECT_EQ(screen.row(0), shown.substr(0, shown.find_last_not_of(' ') + 1));
    EXPECT_EQ(screen.cursor_row(), 1);
    EXPECT_EQ(screen.cursor_col(), 0);
    EXPECT_EQ(terminal.keyboard_depth, 0);
  }
}

// The line holds 255 characters. The extra one is refused with a beep and dropped, and Enter still
// returns the rest.
TEST(PromptedLineInput, A256thCharacterBeeps) {
  ScriptedTerminal terminal;
  terminal.type(std::string(256, 'x'));
  terminal.press(KeyCode::enter);
  InstalledTerminal installed(terminal);
  EXPECT_EQ(io::prompted_line_input(installed.session(), ""), std::string(255, 'x'));
  Screen screen(80);
  screen.feed(terminal.output);
  EXPECT_EQ(screen.beeps, 1);
}

// After every key the screen shows the prompt and the line, with the cursor on the cell of the
// editing cursor, also when the line runs over several rows of a narrow screen.
TEST(PromptedLineInput, EchoKeepsUpWithEveryEdit) {
  constexpr int width = 20;
  const std::string prompt = "Name: ";
  std::vector<Key> keys;
  // The keys are collected in a vector first because they are needed twice: by the terminal and by
  // the model.
  const auto type = [&keys](std::string_view text) {
    for (const char byte : text) keys.push_back(Key::character(static_cast<unsigned char>(byte)));
  };
  const auto press = [&keys](std::initializer_list<KeyCode> codes) {
    for (const KeyCode code : codes) keys.push_back(Key::of(code));
  };
  type("the quick brown fox jumps over the lazy dog");
  press({KeyCode::home, KeyCode::ins});
  type("see ");
  // Two words on from "the" is "brown", so Ctrl+End cuts the line to "see the quick ". With the
  // prompt that makes 20 cells, exactly one row, where 53 cells on three rows stood before.
  press({KeyCode::ctrl_right, KeyCode::ctrl_right, KeyCode::ctrl_end, KeyCode::left,
         KeyCode::backspace, KeyCode::backspace, KeyCode::other /* Up */});
  type("0123456789abcd");  // ends exactly at the right edge of a row
  press({KeyCode::right, KeyCode::backspace, KeyCode::tab, KeyCode::ctrl_left, KeyCode::del,
         KeyCode::end, KeyCode::escape});
  type("short");
  press({KeyCode::enter});

  ScriptedTerminal terminal;
  terminal.columns = width;
  terminal.keys.assign(keys.begin(), keys.end());
  io::LineEditor model;
  int refused = 0;
  std::size_t handed = 0;
  // Runs before each key is handed over, when the screen shows the effect of the keys before it.
  // The model therefore first catches up with the previous key; on the first call there is none,
  // and only the prompt is checked. Enter never reaches the model, so the final screen is checked
  // after the call returns.
  terminal.before_key = [&] {
    if (handed > 0 && model.press(keys[handed - 1]) == io::LineEditor::Outcome::refused) ++refused;
    ++handed;
    Screen screen(width);
    screen.feed(terminal.output);
    const std::size_t cursor = prompt.size() + model.cursor();
    // A line that ends exactly at the edge counts one row more, because the cursor then waits at
    // the start of the next one: 20 cells give 20 / 20 + 1 = 2 rows.
    const int rows = static_cast<int>(prompt.size() + model.line().size()) / width + 1;
    std::string shown = prompt + model.line();
    shown.resize(static_cast<std::size_t>(rows * width), ' ');
    // Compares one row beyond the text as well, which must be blank, so characters left behind
    // when the line gets shorter are noticed.
    EXPECT_EQ(rows_text(screen, rows + 1, width), shown + std::string(width, ' '))
        << "key " << handed;
    // Prompt and line are one run of cells counted from 0: editing cursor 14 after the prompt of 6
    // is cell 20, which is row 1, column 0.
    EXPECT_EQ(screen.cursor_row(), static_cast<int>(cursor) / width) << "key " << handed;
    EXPECT_EQ(screen.cursor_col(), static_cast<int>(cursor) % width) << "key " << handed;
    EXPECT_EQ(screen.beeps, refused) << "key " << handed;
    EXPECT_EQ(screen.unknown, "");
  };
  InstalledTerminal installed(terminal);
  EXPECT_EQ(io::prompted_line_input(installed.session(), prompt), "short");
  // Shows that the checks in the hook ran for every key, Enter included.
  EXPECT_EQ(handed, keys.size());
  EXPECT_EQ(refused, 1);

  Screen screen(width);
  screen.feed(terminal.output);
  EXPECT_EQ(screen.row(0), "Name: short");
  EXPECT_EQ(screen.row(1), "");
  EXPECT_EQ(screen.cursor_row(), 1);
  EXPECT_EQ(screen.cursor_col(), 0);
  EXPECT_EQ(io::console_column(installed.session()), 1);
}

// Filling the row has already moved the cursor down, so Enter must not add a second break;
// otherwise the cursor would end on row 2 with an empty row above it.
TEST(PromptedLineInput, LineEndingAtTheEdgeLeavesTheCursorBelowIt) {
  ScriptedTerminal terminal;
  terminal.columns = 10;
  terminal.type("abcdefg");  // prompt of 3 and 7 characters fill the row
  terminal.press(KeyCode::enter);
  InstalledTerminal installed(terminal);
  EXPECT_EQ(io::prompted_line_input(installed.session(), "-> "), "abcdefg");
  Screen screen(10);
  screen.feed(terminal.output);
  EXPECT_EQ(screen.row(0), "-> abcdefg");
  EXPECT_EQ(screen.row(1), "");
  EXPECT_EQ(screen.cursor_row(), 1);
  EXPECT_EQ(screen.cursor_col(), 0);
}

// Left puts the cursor on the "c", which "*Break*" then overwrites. The 42 bytes compared at the
// end are 7 for the word, 31 for the message and two line ends of 2.
TEST(PromptedLineInput, CtrlCAtTheConsole) {
  ScriptedTerminal terminal;
  terminal.type("abc");
  terminal.press(KeyCode::left);
  terminal.press(KeyCode::interrupt);
  terminal.type("typed ahead");
  terminal.later.push_back(Key::character('k'));
  InstalledTerminal installed(terminal);
  EXPECT_EQ(end_of_run_status(installed.session(), "Enter filename: "), 130);
  Screen screen(80);
  screen.feed(terminal.output);
  EXPECT_EQ(screen.row(0), "Enter filename: ab*Break*");  // written at the cursor
  EXPECT_EQ(screen.row(1), "Hit any key to return to system");
  EXPECT_EQ(screen.cursor_row(), 2);
  EXPECT_EQ(terminal.output.substr(terminal.output.size() - 42),
            "*Break*\r\nHit any key to return to system\r\n");
  EXPECT_TRUE(terminal.keys.empty());  // the key wait took the key typed after the emptying
  // One more than a key wait makes by itself.
  EXPECT_EQ(terminal.discards, 2);
  EXPECT_EQ(terminal.pauses, 1);
  EXPECT_EQ(terminal.keyboard_depth, 0);
}

TEST(PromptedLineInput, CtrlCInRedirectedInputEndsWithoutAKeyWait) {
  ScriptedTerminal terminal;
  terminal.output_terminal = false;
  // The literal is split after \x03 because a hex escape takes in every hex digit that follows,
  // and "c" and "d" are hex digits.
  terminal.redirect_input(
      "ab\x03"
      "cd\n");
  InstalledTerminal installed(terminal);
  EXPECT_EQ(end_of_run_status(installed.session(), "Enter filename: "), 130);
  // With the output redirected, the unfinished "ab" is not written, and no line end follows the
  // word.
  EXPECT_EQ(terminal.output, "Enter filename: *Break*");
  EXPECT_EQ(terminal.pauses, 0);
}

TEST(PromptedLineInput, RedirectedInputLines) {
  struct Case {
    std::string input;
    std::vector<std::string> lines;  // then error 62
  };
  // CR, LF and CR LF each end one line, so "\r\n\n\r" gives three empty lines. Editing bytes act
  // before the line is returned: in the last case Tab fills up to position 8, Backspace removes
  // the "b", and "c" takes its place.
  const Case table[] = {
      {"abc\rdef\r", {"abc", "def"}},
      {"abc\r\ndef\r\n", {"abc", "def"}},
      {"abc\ndef\n", {"abc", "def"}},
      {"abc\r\ndef", {"abc", "def"}},  // a last line without its line end
      {"\r\n\n\r", {"", "", ""}},
      {"", {}},
      {"a\tb\bc\x1b"
       "de\n",
       {"de"}},  // the editing keys work as typed
      {"a\tb\bc\n", {"a       c"}},
  };
  for (const Case& c : table) {
    ScriptedTerminal terminal;
    terminal.output_terminal = false;
    terminal.redirect_input(c.input);
    InstalledTerminal installed(terminal);
    std::string expected_output;
    for (const std::string& line : c.lines) {
      EXPECT_EQ(io::prompted_line_input(installed.session(), "? "), line)
          << testing::PrintToString(c.input);
      expected_output += "? " + line + "\r\n";
    }
    EXPECT_EQ(error_of_input(installed.session()), io::err::input_past_end)
        << testing::PrintToString(c.input);
    // Asked again, the input must report its end again. Each failing call has already written its
    // prompt, hence the two prompts that close the expected output.
    EXPECT_EQ(error_of_input(installed.session()), io::err::input_past_end)
        << testing::PrintToString(c.input);
    EXPECT_EQ(terminal.output, expected_output + "? ? ") << testing::PrintToString(c.input);
    EXPECT_EQ(terminal.keyboard_depth, 0);
  }
}

// The screen ends up with the corrected line although the keys come from a redirected input, and
// CR LF moves the cursor down a single row.
TEST(PromptedLineInput, RedirectedInputEchoedOnTheScreen) {
  ScriptedTerminal terminal;
  terminal.redirect_input("ab\bc\r\n");
  InstalledTerminal installed(terminal);
  EXPECT_EQ(io::prompted_line_input(installed.session(), "? "), "ac");
  Screen screen(80);
  screen.feed(terminal.output);
  EXPECT_EQ(screen.row(0), "? ac");
  EXPECT_EQ(screen.cursor_row(), 1);
}

}  // namespace
