#include "platform/terminal/keys.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace platform {

void PrintTo(const Key& key, std::ostream* out) {
  *out << "key " << static_cast<int>(key.code);
  if (key.code == KeyCode::character) *out << " '" << key.byte << "'";
}

}  // namespace platform

namespace {

using platform::Key;
using platform::KeyCode;
using platform::KeyDecoder;

// "|" in a script stands for a pause longer than the short wait; every other byte is sent.
std::vector<Key> decode(std::string_view script) {
  std::deque<char> bytes(script.begin(), script.end());
  KeyDecoder decoder([&bytes](bool short_wait) -> int {
    while (!bytes.empty() && bytes.front() == '|') {
      bytes.pop_front();
      if (short_wait) return KeyDecoder::nothing_yet;
    }
    if (bytes.empty()) return KeyDecoder::end_of_input;
    const unsigned char byte = static_cast<unsigned char>(bytes.front());
    bytes.pop_front();
    return byte;
  });
  std::vector<Key> keys;
  for (Key key = decoder.next(); key.code != KeyCode::end_of_input; key = decoder.next()) {
    keys.push_back(key);
  }
  return keys;
}

constexpr Key of(KeyCode code) { return Key::of(code); }
constexpr Key ch(char byte) { return Key::character(static_cast<unsigned char>(byte)); }

TEST(KeyDecoder, TerminalSequences) {
  struct Case {
    std::string bytes;
    std::vector<Key> keys;
  };
  const Case table[] = {
      {"ab\r", {ch('a'), ch('b'), of(KeyCode::enter)}},
      {"\n", {of(KeyCode::enter)}},
      {"\x7f\b\t\x03",
       {of(KeyCode::backspace), of(KeyCode::backspace), of(KeyCode::tab), of(KeyCode::interrupt)}},
      {"\x01\x1a", {of(KeyCode::other), of(KeyCode::other)}},  // other Ctrl+letter keys
      {"\x84\xff", {ch('\x84'), ch('\xff')}},
      // arrows in normal and application mode
      {"\x1b[D\x1b[C\x1bOD\x1bOC",
       {of(KeyCode::left), of(KeyCode::right), of(KeyCode::left), of(KeyCode::right)}},
      {"\x1b[A\x1b[B\x1bOA", {of(KeyCode::other), of(KeyCode::other), of(KeyCode::other)}},
      // Home and End in their xterm, VT220, rxvt and Linux console spellings
      {"\x1b[H\x1b[F\x1bOH\x1bOF",
       {of(KeyCode::home), of(KeyCode::end), of(KeyCode::home), of(KeyCode::end)}},
      {"\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
       {of(KeyCode::home), of(KeyCode::end), of(KeyCode::home), of(KeyCode::end)}},
      {"\x1b[2~\x1b[3~", {of(KeyCode::ins), of(KeyCode::del)}},
      // Ctrl with the arrows and End
      {"\x1b[1;5D\x1b[1;5C", {of(KeyCode::ctrl_left), of(KeyCode::ctrl_right)}},
      {"\x1b[5D\x1bOd\x1bOc",
       {of(KeyCode::ctrl_left), of(KeyCode::ctrl_left), of(KeyCode::ctrl_right)}},
      {"\x1b[1;5F\x1b[4;5~\x1b[8^",
       {of(KeyCode::ctrl_end), of(KeyCode::ctrl_end), of(KeyCode::ctrl_end)}},
      {"\x1b[1;2C\x1b[1;3D",
       {of(KeyCode::right), of(KeyCode::left)}},  // Shift and Alt change nothing
      // function keys, Page Up and Down, unknown sequences: one key each, no stray bytes
      {"\x1bOP\x1b[15~\x1b[5~\x1b[6~",
       {of(KeyCode::other), of(KeyCode::other), of(KeyCode::other), of(KeyCode::other)}},
      {"\x1b[[A\x1b[?1;2x", {of(KeyCode::other), of(KeyCode::other)}},
      // Esc alone: a pause after it, a second Esc, or the end of the input
      {"\x1b|a", {of(KeyCode::escape), ch('a')}},
      {"\x1b\x1b|", {of(KeyCode::escape), of(KeyCode::escape)}},
      {"\x1b", {of(KeyCode::escape)}},
      {"\x1b"
       "a",
       {of(KeyCode::other)}},  // Alt with a letter
      // a sequence cut off by a pause is one key without meaning
      {"\x1b[1;|5Cx", {of(KeyCode::other), ch('5'), ch('C'), ch('x')}},
  };
  for (const Case& c : table) {
    const std::vector<Key> keys = decode(c.bytes);
    EXPECT_EQ(keys, c.keys) << testing::PrintToString(c.bytes);
  }
}

TEST(KeyDecoder, ForgetsAByteReadAhead) {
  std::deque<int> bytes = {0x1b, 0x1b, 'x'};
  KeyDecoder decoder([&bytes](bool) {
    if (bytes.empty()) return KeyDecoder::end_of_input;
    const int byte = bytes.front();
    bytes.pop_front();
    return byte;
  });
  EXPECT_EQ(decoder.next(), Key::of(KeyCode::escape));  // the second ESC is held back
  decoder.forget_pending();
  EXPECT_EQ(decoder.next(), Key::character('x'));
}

TEST(RedirectedKeys, LineEndsAndBytes) {
  struct Case {
    std::string bytes;
    std::vector<Key> keys;
  };
  const Case table[] = {
      {"a\rb", {ch('a'), of(KeyCode::enter), ch('b')}},
      {"a\r\nb", {ch('a'), of(KeyCode::enter), ch('b')}},
      {"a\nb", {ch('a'), of(KeyCode::enter), ch('b')}},
      {"a\n\rb", {ch('a'), of(KeyCode::enter), of(KeyCode::enter), ch('b')}},
      {"\r\r\n\n", {of(KeyCode::enter), of(KeyCode::enter), of(KeyCode::enter)}},
      {"\x1b[D", {of(KeyCode::escape), ch('['), ch('D')}},  // no sequences in a redirected input
      {"\t\b\x03", {of(KeyCode::tab), of(KeyCode::backspace), of(KeyCode::interrupt)}},
  };
  for (const Case& c : table) {
    platform::RedirectedKeys decoder;
    std::vector<Key> keys;
    for (const char byte : c.bytes) {
      if (auto key = decoder.feed(static_cast<unsigned char>(byte))) keys.push_back(*key);
    }
    EXPECT_EQ(decoder.feed(platform::RedirectedKeys::end_of_input), of(KeyCode::end_of_input));
    EXPECT_EQ(keys, c.keys) << testing::PrintToString(c.bytes);
  }
}

}  // namespace
