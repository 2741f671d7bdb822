// The key decoder with the line editor: any bytes from a terminal (with the decoder's short
// waits running out wherever the input says) or from a redirected input, turned into keys and
// pressed. The line never grows past its limit, the cursor stays on it, a refused key changes
// nothing, and every key read uses up input, so the loop ends.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "io/console/line_editor.h"
#include "platform/terminal/keys.h"

namespace {

struct EditorState {
  std::string line;
  std::size_t cursor;
  bool insert;
  explicit EditorState(const io::LineEditor& editor)
      : line(editor.line()), cursor(editor.cursor()), insert(editor.insert_mode()) {}
  bool operator==(const EditorState&) const = default;
};

// Presses `key`; a line finished or interrupted starts a new one, as the next prompt would.
void press(io::LineEditor& editor, const platform::Key& key) {
  const EditorState before(editor);
  const io::LineEditor::Outcome outcome = editor.press(key);
  FUZZ_CHECK(editor.line().size() <= io::max_input_line);
  FUZZ_CHECK(editor.cursor() <= editor.line().size());
  if (outcome == io::LineEditor::Outcome::refused) FUZZ_CHECK(EditorState(editor) == before);
  if (outcome == io::LineEditor::Outcome::edited && key.code == platform::KeyCode::character) {
    FUZZ_CHECK(editor.cursor() == before.cursor + 1);
    FUZZ_CHECK(editor.line()[before.cursor] == static_cast<char>(key.byte));
    FUZZ_CHECK(editor.line().size() == (before.insert || before.cursor == before.line.size()
                                            ? before.line.size() + 1
                                            : before.line.size()));
  }
  if (outcome == io::LineEditor::Outcome::finished ||
      outcome == io::LineEditor::Outcome::interrupted) {
    FUZZ_CHECK(EditorState(editor) == before);
    editor = io::LineEditor();
  }
}

}  // namespace

// Input: a flag byte (bit 0: a redirected input), then the bytes; on a terminal, a byte 00h
// read during a short wait stands for the wait running out (the byte itself comes next).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool redirected = (data[0] & 1) != 0;
  std::size_t next = 1;
  std::size_t keys = 0;
  io::LineEditor editor;
  // Typed text alone, with no control byte, is the line as typed, up to its limit.
  const std::string typed(reinterpret_cast<const char*>(data) + 1, size - 1);
  const bool plain_text = std::all_of(typed.begin(), typed.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte != 0x7F;
  });
  const auto check_plain_text = [&] {
    if (plain_text) FUZZ_CHECK(editor.line() == typed.substr(0, io::max_input_line));
  };

  if (redirected) {
    platform::RedirectedKeys decoder;
    for (;;) {
      const int byte = next < size ? data[next++] : platform::RedirectedKeys::end_of_input;
      const std::optional<platform::Key> key = decoder.feed(byte);
      if (byte == platform::RedirectedKeys::end_of_input) {
        FUZZ_CHECK(key && key->code == platform::KeyCode::end_of_input);
        break;
      }
      if (key) press(editor, *key);
    }
    check_plain_text();
    return 0;
  }

  bool waited = false;  // the 00h just read stood for a wait running out
  platform::KeyDecoder decoder([&](bool short_wait) {
    if (next >= size) return platform::KeyDecoder::end_of_input;
    if (short_wait && data[next] == 0 && !waited) {
      waited = true;
      return platform::KeyDecoder::nothing_yet;
    }
    waited = false;
    return static_cast<int>(data[next++]);
  });
  for (;;) {
    const platform::Key key = decoder.next();
    FUZZ_CHECK(++keys <= size + 1);
    if (key.code == platform::KeyCode::end_of_input) break;
    press(editor, key);
  }
  check_plain_text();
  return 0;
}
