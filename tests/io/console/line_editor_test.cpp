#include "io/console/line_editor.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using platform::Key;
using platform::KeyCode;
using Outcome = io::LineEditor::Outcome;

// Keys written as text: "<Name>" for a key by name, every other byte the character itself.
std::vector<Key> keys_of(std::string_view typed) {
  static const std::map<std::string, KeyCode> named = {
      {"Enter", KeyCode::enter},
      {"Bs", KeyCode::backspace},
      {"Tab", KeyCode::tab},
      {"Esc", KeyCode::escape},
      {"Del", KeyCode::del},
      {"Ins", KeyCode::ins},
      {"Home", KeyCode::home},
      {"End", KeyCode::end},
      {"Left", KeyCode::left},
      {"Right", KeyCode::right},
      {"CtrlLeft", KeyCode::ctrl_left},
      {"CtrlRight", KeyCode::ctrl_right},
      {"CtrlEnd", KeyCode::ctrl_end},
      {"CtrlC", KeyCode::interrupt},
      {"Up", KeyCode::other},
      {"Down", KeyCode::other},
      {"F1", KeyCode::other},
  };
  std::vector<Key> keys;
  for (std::size_t i = 0; i < typed.size(); ++i) {
    const std::size_t close = typed.find('>', i);
    if (typed[i] == '<' && close != std::string_view::npos) {
      keys.push_back(Key::of(named.at(std::string(typed.substr(i + 1, close - i - 1)))));
      i = close;
    } else {
      keys.push_back(Key::character(static_cast<unsigned char>(typed[i])));
    }
  }
  return keys;
}

struct Result {
  std::string line;
  std::size_t cursor;
  bool insert;
  int beeps;
  Outcome last;
};

// Presses the keys until one ends the input.
Result edit(std::string_view typed) {
  io::LineEditor editor;
  Result result{{}, 0, false, 0, Outcome::edited};
  for (const Key& key : keys_of(typed)) {
    result.last = editor.press(key);
    if (result.last == Outcome::refused) ++result.beeps;
    if (result.last == Outcome::finished || result.last == Outcome::interrupted) break;
  }
  result.line = editor.line();
  result.cursor = editor.cursor();
  result.insert = editor.insert_mode();
  return result;
}

TEST(LineEditor, KeySequences) {
  struct Case {
    std::string typed;
    std::string line;
    std::size_t cursor;
    bool insert;
    int beeps;
  };
  const Case table[] = {
      {"abc", "abc", 3, false, 0},
      {"", "", 0, false, 0},
      {"   ", "   ", 3, false, 0},
      // replace mode at the start, insert mode after Ins, and back
      {"abc<Home>X", "Xbc", 1, false, 0},
      {"abc<Home><Ins>X", "Xabc", 1, true, 0},
      {"abc<Home><Ins><Ins>X", "Xbc", 1, false, 0},
      // moves and the deletions to the end or of the whole line go back to replace mode
      {"abc<Home><Ins>X<Right>Y", "XaYc", 3, false, 0},
      {"abc<Ins><Left>X", "abX", 3, false, 0},
      {"abc<Ins><Home>X", "Xbc", 1, false, 0},
      {"abc<Home><Ins><End>", "abc", 3, false, 0},
      {"abc<Home><Ins><CtrlRight>", "abc", 3, false, 0},
      {"abcdef<Home><Right><Right><Ins><CtrlEnd>", "ab", 2, false, 0},
      {"abc<Ins><Esc>", "", 0, false, 0},
      // Backspace, Del and Tab keep the mode
      {"abc<Left><Left><Ins><Bs>X", "Xbc", 1, true, 0},
      {"abc<Home><Ins><Del>X", "Xbc", 1, true, 0},
      {"abc<Home><Ins><Tab>X", "        Xabc", 9, true, 0},
      // Backspace and Del at the ends of the line
      {"abc<Home><Bs>", "bc", 0, false, 0},
      {"<Bs>", "", 0, false, 0},
      {"abc<Bs><Bs>", "a", 1, false, 0},
      {"abc<Del>", "abc", 3, false, 0},
      {"abc<Left><Del>", "ab", 2, false, 0},
      // Left and Right, Home and End
      {"ab<Right>c", "ab c", 4, false, 0},
      {"ab<Left><Left><Left>X", "Xb", 1, false, 0},
      {"abc<Home><Right>X", "aXc", 2, false, 0},
      {"abc<Home><End>X", "abcX", 4, false, 0},
      // words are runs of letters and digits
      {"copy a.bas b.bas<CtrlLeft>X", "copy a.bas b.Xas", 14, false, 0},
      {"copy a.bas b.bas<CtrlLeft><CtrlLeft><CtrlLeft>X", "copy a.Xas b.bas", 8, false, 0},
      {"copy a.bas<Home><CtrlRight>X", "copy X.bas", 6, false, 0},
      {"copy a.bas<Home><CtrlRight><CtrlRight><CtrlRight>", "copy a.bas", 10, false, 0},
      {"copy<CtrlLeft><CtrlLeft>", "copy", 0, false, 0},
      // Tab enters blanks up to the next multiple of 8
      {"<Tab>", "        ", 8, false, 0},
      {"ab<Tab>c", "ab      c", 9, false, 0},
      {"abcdefgh<Tab>|", "abcdefgh        |", 17, false, 0},
      {"abcdefghij<Home><Right><Tab>", "a       ij", 8, false, 0},
      // Ctrl+End deletes from the cursor on
      {"abc<CtrlEnd>", "abc", 3, false, 0},
      // keys without an editing meaning are refused
      {"ab<Up><Down><F1>", "ab", 2, false, 3},
      // Enter and Ctrl+C end the input; later keys are not read
      {"abc<Enter>def", "abc", 3, false, 0},
      {"abc<CtrlC>def", "abc", 3, false, 0},
  };
  for (const Case& c : table) {
    const Result result = edit(c.typed);
    EXPECT_EQ(result.line, c.line) << c.typed;
    EXPECT_EQ(result.cursor, c.cursor) << c.typed;
    EXPECT_EQ(result.insert, c.insert) << c.typed;
    EXPECT_EQ(result.beeps, c.beeps) << c.typed;
  }
  EXPECT_EQ(edit("abc<Enter>def").last, Outcome::finished);
  EXPECT_EQ(edit("abc<CtrlC>def").last, Outcome::interrupted);
}

TEST(LineEditor, TheLimitOf255Characters) {
  const std::string full(255, 'x');
  struct Case {
    std::string typed;
    std::string line;
    int beeps;
  };
  const Case table[] = {
      {full + "y", full, 1},                        // a 256th character
      {full + "<Right>", full, 1},                  // a blank added by Right
      {full + "<Home><Ins>y", full, 1},             // an insertion
      {full + "<Home>y", "y" + full.substr(1), 0},  // replacing keeps the length
      {full + "<Left><Left><Left><Left><Left><Left><Left><Left><Tab>",  // a blank over a character
       full.substr(0, 247) + " " + full.substr(248), 0},
      {full + "<Left><Tab>", full, 1},  // two blanks from position 254 would make 256
      {std::string(248, 'x') + "<Tab>", std::string(248, 'x'), 1},  // 8 blanks would make 256
      {std::string(247, 'x') + "<Tab>", std::string(247, 'x') + " ", 0},
  };
  for (const Case& c : table) {
    const Result result = edit(c.typed);
    EXPECT_EQ(result.line, c.line) << c.typed.substr(240);
    EXPECT_EQ(result.beeps, c.beeps) << c.typed.substr(240);
  }
}

}  // namespace
