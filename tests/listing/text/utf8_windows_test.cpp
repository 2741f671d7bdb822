// UTF-8 converted 16 bytes at a time: what a run of windows takes and writes, where it stops, and
// that a line converted through them prints as its plain character-by-character model.

#include "listing/text/utf8_windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "codepage/ascii.h"
#include "listing/text/line_text.h"
#include "support/line_text_model.h"

namespace {

// Runs texts through the window converter and checks three things it reports: how many bytes it
// took, what it wrote, and whether it met malformed UTF-8. Taking less than the whole text is not
// an error, since a window it cannot handle is left to the caller. The last test therefore checks
// the full path, comparing LineText with a plain model on thousands of generated lines. The tests
// that look at windows directly are skipped where the processor cannot run them, while the
// comparison with the model runs everywhere.
struct Converted {
  bool utf8 = true;
  std::size_t taken = 0;  // bytes of the text
  std::string written;
};

// The converter moves `at` and `out` forward as it works, so the distance each has moved gives the
// bytes taken and the bytes written. The output room is 32 bytes longer than the text, which
// leaves space for writes that reach past the last character kept.
Converted convert(const std::string& text) {
  std::string room(text.size() + 32, '\0');
  const auto* at = reinterpret_cast<const unsigned char*>(text.data());
  char* out = room.data();
  Converted result;
  result.utf8 = listing::convert_utf8_windows(at, at + text.size(), out);
  result.taken = static_cast<std::size_t>(at - reinterpret_cast<const unsigned char*>(text.data()));
  result.written.assign(room.data(), out);
  return result;
}

std::string times(const std::string& text, std::size_t n) {
  std::string all;
  for (std::size_t i = 0; i < n; ++i) all += text;
  return all;
}

// 32 plain letters are two whole windows that nothing could stop, so taking none of them means
// that the windows do not run on this processor.
bool windows_convert_here() { return convert(std::string(32, 'a')).taken != 0; }

TEST(Utf8Windows, ConvertWindowsToTheEndOfTheText) {
  if (!windows_convert_here()) GTEST_SKIP() << "this processor lacks the vector instructions";
  // These lengths place a character against the 16-byte window. After 15 letters a lead byte is
  // the last byte of the first window and the rest of its character lies beyond; after 14 letters
  // a three-byte character has only its last byte beyond. The 18 letters behind it leave more than
  // a full window to read.
  const std::string a14 = std::string(14, 'a'), a15 = std::string(15, 'a'), b18 = std::string(18, 'b');
  struct Case {
    const char* what;
    std::string text;
    std::string written;
  };
  const std::vector<Case> cases{
      {"printable ASCII", std::string(40, 'x'), std::string(40, 'x')},
      {"two- and three-byte characters", times("\xC3\xA9\xE2\x94\x80 ", 6), times("\x82\xC4 ", 6)},  // "é─ "
      {"a two-byte character across a window's end", a15 + "\xC3\xA9" + b18, a15 + "\x82" + b18},
      {"a three-byte character across the end, two bytes after it", a15 + "\xE2\x95\x90" + b18, a15 + "\xCD" + b18},
      {"a three-byte character across the end, one byte after it", a14 + "\xE2\x95\x90" + b18, a14 + "\xCD" + b18},
      {"typographic quotes and dashes print as ASCII", times("\xE2\x80\x9Cq\xE2\x80\x9D\xE2\x80\x93", 3),
       "\"q\"-\"q\"-\"q\"-"},
      {"a character in the last bytes, read from a copy", std::string(20, 'a') + "\xC3\xA9x",
       std::string(20, 'a') + "\x82x"},
      {"fewer bytes than a window reads, all from the copy", a14 + "\xE2\x95\x90", a14 + "\xCD"},
      {"one byte", "\xC3\xA9", "\x82"},
  };
  for (const Case& c : cases) {
    const Converted result = convert(c.text);
    EXPECT_TRUE(result.utf8) << c.what;
    // The tail counts too: a text whose length is no multiple of 16 must still be taken to its
    // last byte.
    EXPECT_EQ(result.taken, c.text.size()) << c.what;
    EXPECT_EQ(result.written, c.written) << c.what;
  }
}

TEST(Utf8Windows, StopBeforeAWindowTheyCannotTake) {
  if (!windows_convert_here()) GTEST_SKIP() << "this processor lacks the vector instructions";
  // The first window is exactly 16 letters, so the obstacle, after one "b", is at offset 17. The
  // "b" could be converted but stays with its window, which is why 16 bytes are taken and not 17.
  const std::string first = std::string(16, 'a'), more = std::string(20, 'c');
  // Each is the second window and what follows; the first window is converted, the rest is left.
  const std::vector<std::pair<const char*, std::string>> cases{
      {"a tab", "b\t" + more},
      {"a form feed", "b\f" + more},
      {"a control byte", "b\x01" + more},
      {"a four-byte character", "b\xF0\x9F\x98\x80" + more},
      {"an ellipsis, which prints as three bytes", "b\xE2\x80\xA6" + more},
      {"a character PC-8 lacks", "b\xE2\x82\xAC" + more},
      {"a character whose glyph is a control byte", "b\xE2\x98\xBA" + more},
      {"C0h, which starts only an overlong form", "b\xC0\xAF" + more},
      {"a byte beyond F4h", "b\xF5" + more},
      {"a tab in the last bytes, read from a copy", "b\tc"},
  };
  for (const auto& [what, rest] : cases) {
    const Converted result = convert(first + rest);
    // Stopping is no verdict on the text: even C0h and F5h, which no UTF-8 holds, leave the result
    // true here, and the caller has to judge what is left.
    EXPECT_TRUE(result.utf8) << what;
    EXPECT_EQ(result.taken, 16u) << what;
    EXPECT_EQ(result.written, first) << what;
  }
  // The bytes that end the last character written are taken with it, in place and in the copy.
  const std::string a15 = std::string(15, 'a');
  // The first window ends between the two bytes of é. Both are taken, 15 + 2 = 17, so the caller
  // goes on at the tab and not in the middle of a character.
  const Converted in_place = convert(a15 + "\xC3\xA9\t" + std::string(20, 'b'));
  EXPECT_EQ(in_place.taken, 17u);
  EXPECT_EQ(in_place.written, a15 + "\x82");
  // The same with three bytes, 15 + 3 = 18, in a text of 20 bytes, too short for a second full
  // window.
  const Converted copied = convert(a15 + "\xE2\x95\x90\tb");
  EXPECT_EQ(copied.taken, 18u);
  EXPECT_EQ(copied.written, a15 + "\xCD");
}

TEST(Utf8Windows, FindTextThatIsNotUtf8) {
  if (!windows_convert_here()) GTEST_SKIP() << "this processor lacks the vector instructions";
  // Eight letters put the broken form in the middle of the first window, 15 put its first byte at
  // the window's end, where the fault shows only in the bytes that follow.
  const std::string a = std::string(8, 'a'), tail = std::string(24, 'z'), a15 = std::string(15, 'a');
  const std::vector<std::pair<const char*, std::string>> cases{
      {"a continuation byte alone", a + "\x80" + tail},
      {"a lead byte without its continuation", a + "\xC3(" + tail},
      {"a three-byte form cut after two bytes", a + "\xE2\x94z" + tail},
      {"an overlong three-byte form", a + "\xE0\x9F\xBF" + tail},
      {"a surrogate", a + "\xED\xA0\x80" + tail},
      {"a continuation byte after a whole character", a + "\xC3\xA9\xA9" + tail},
      {"a lead byte at a window's end without its continuation", a15 + "\xC3" + tail},
      {"a three-byte form at a window's end cut in the next", a15 + "\xE2\x94z" + tail},
      {"a surrogate at a window's end", a15 + "\xED\xA0\x80" + tail},
      {"a two-byte form cut by the end of the text", std::string(20, 'a') + "\xC3"},
      {"a three-byte form cut by the end of the text", a15 + "\xE2\x94"},
  };
  // Only the verdict is compared; how far the conversion came before it found the fault is left
  // open.
  for (const auto& [what, text] : cases) EXPECT_FALSE(convert(text).utf8) << what;
}

// Lines of pieces that reach every path: windows, the characters they leave, lines that are not
// UTF-8. Each line prints as the model does, whatever the processor.
TEST(Utf8Windows, LinesPrintAsTheirCharacterByCharacterModel) {
  // Most pieces are what windows take; now and then one they leave, and in one line of eight
  // one that breaks UTF-8.
  const std::vector<std::string> common{
      "a",        "word ",        "\xC3\xA9", "\xE2\x94\x80", "\xE2\x95\x94\xE2\x95\x90",
      "\xC2\xBD", "\xE2\x80\x9C", "\xDF\xBF", "\xE0\xA0\x80", "\xEF\xBF\xBD"};
  const std::vector<std::string> rare{
      "\t", "\t\t", "\f", "\x01", "\x7F", "\xE2\x80\xA6", "\xE2\x82\xAC", "\xE2\x98\xBA", "\xF0\x9F\x98\x80"};
  const std::vector<std::string> broken{"\x80", "\xC3", "\xED\xA0\x80", "\xE0\x80\xAF", "\xFF", "\xC0\xAF"};
  // A fixed start gives the same lines in every run, so a line number in a failure can be
  // reproduced. It must not be zero, from which the shifts and exclusive ors below would never get
  // away.
  std::uint32_t state = 2463534242u;
  const auto next = [&state](std::size_t bound) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state % bound;
  };
  // One object takes all the lines in turn, so anything left over from an earlier line would show
  // as a difference.
  listing::LineText line_text;
  for (int n = 0; n < 4000; ++n) {
    std::string line;
    const bool breaks = next(8) == 0;
    const std::size_t count = next(80);
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t roll = next(32);
      // Of 32 rolls, 0 to 2 pick a rare piece and the others a common one; in a line chosen to
      // break, roll 0 picks a broken piece instead. Such a line can still come out well-formed
      // when roll 0 never falls.
      const std::vector<std::string>& from = roll == 0 && breaks ? broken : roll < 3 ? rare : common;
      line += from[next(from.size())];
    }
    // The piece is handed over with the length of its leading printable ASCII. Bytes from 80h up
    // end the count whether char is signed or not: they are either negative or above 7Eh.
    std::size_t prefix = 0;
    while (prefix < line.size() && line[prefix] >= 0x20 && line[prefix] <= 0x7E) ++prefix;
    line_text.take(io::LinePiece{line, prefix, true}, false);
    const support::ModelLineText model = support::model_line_text(line);
    ASSERT_EQ(std::string(line_text.text()), model.text) << "line " << n;
    ASSERT_EQ(line_text.cuts(), model.cuts) << "line " << n;
    const bool control = std::any_of(model.text.begin(), model.text.end(),
                                     [](char c) { return codepage::is_control_byte(static_cast<unsigned char>(c)); });
    // Checked in one direction only: a control byte must be announced, while an announcement
    // without one costs no correctness.
    if (control) {
      ASSERT_TRUE(line_text.may_hold_control_bytes()) << "line " << n;
    }
  }
}

}  // namespace
