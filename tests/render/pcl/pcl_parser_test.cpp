/*
 * Feeds PCL byte streams to a parser one byte at a time and compares the callbacks it makes with
 * expected lists of short strings. A recorder turns each callback into one string and, after a
 * command that announces binary data, tells the parser how many bytes to hand over as data. That
 * call comes from inside the command callback, before the next byte is put, so the very next byte
 * already counts as data.
 */
#include "render/pcl/pcl_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using render::Command;

// Every event as a short text, so that a whole stream's reading can be written out in a line.
class Recorder : public render::PclEvents {
 public:
  explicit Recorder(render::PclParser& parser) : parser_(parser) {}
  std::vector<std::string> events;

 private:
  void text(unsigned char byte) override { events.push_back(std::string("text ") + char(byte)); }
  void escape(unsigned char byte) override { events.push_back(std::string("esc ") + char(byte)); }
  void data(unsigned char byte) override { events.push_back(std::string("data ") + char(byte)); }
  void command(const Command& c) override {
    char text[64];
    // A zero group prints as '_'. %g keeps six significant digits, just enough to tell a dropped
    // decimal, 16.6666, from a rounded one, 16.6667.
    std::snprintf(text, sizeof text, "%c%c %s%g%c", c.introducer, c.group ? c.group : '_',
                  c.relative ? "rel " : "", c.value, c.letter);
    events.push_back(text);
    // The count goes on unchecked, so for ESC *b-5W it is the parser that must take -5 as no data.
    if (c.letter == 'W' || (c.group == 'p' && c.letter == 'X' && c.introducer == '&'))
      parser_.expect_data(static_cast<long>(c.value));
  }
  render::PclParser& parser_;
};

std::vector<std::string> read(const std::string& stream) {
  render::PclParser parser;
  Recorder recorder(parser);
  for (const char byte : stream) parser.put(static_cast<unsigned char>(byte), recorder);
  return recorder.events;
}

struct Case {
  const char* what;
  std::string stream;
  std::vector<std::string> events;
};

// Kept apart from the text after it: in "\x1bE" the E would be read as one more hex digit.
const std::string E = "\x1b";

TEST(PclParser, ReadsTheGeneralSyntax) {
  const std::vector<Case> cases = {
      {"font by attributes, one sequence of six parameters",
       E + "(s0p16.6h8.5v0s0b0T",
       {"(s 0P", "(s 16.6H", "(s 8.5V", "(s 0S", "(s 0B", "(s 0T"}},
      {"a sequence with no group character", E + "(10U", {"(_ 10U"}},
      {"two-character sequences", E + "E" + E + "9", {"esc E", "esc 9"}},
      {"signed values are moves", E + "*p+50x-25Y", {"*p rel 50X", "*p rel -25Y"}},
      {"a parameter with no value", E + "&lL", {"&l 0L"}},
      {"values clamp to 32767", E + "&a99999999C", {"&a 32767C"}},
      {"decimals past the fourth are dropped", E + "(s16.666666H", {"(s 16.6666H"}},
      {"data bytes are not read as commands",
       E + "*b3W" + E + "Ex" + "y",
       {"*b 3W", "data \x1b", "data E", "data x", "text y"}},
      {"transparent data holds control codes", E + "&p2X\r\n", {"&p 2X", "data \r", "data \n"}},
      {"an escape before a control code is dropped", E + "\rZ", {"text \r", "text Z"}},
      {"a byte that cannot stand in a sequence ends it", E + "&l6\rD", {"text \r", "text D"}},
      {"a second escape starts afresh", E + "&" + E + "E", {"esc E"}},
      {"text around sequences", "a" + E + "&l1Ob", {"text a", "&l 1O", "text b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(read(c.stream), c.events) << c.what;
}

TEST(PclParser, DataCountsAreCappedAndNeverNegative) {
  // 32767 bytes at most follow a sequence; the 32768th is text again.
  const std::vector<std::string> events = read(E + "*b99999W" + std::string(32767, 'd') + "t");
  // One command, 32767 data bytes and one text byte make 32769 events; the command is at index 0,
  // so index 32767 is the last data byte.
  ASSERT_EQ(events.size(), 32769u);
  EXPECT_EQ(events[32767], "data d");
  EXPECT_EQ(events.back(), "text t");
  EXPECT_EQ(read(E + "*b-5Wt"), (std::vector<std::string>{"*b rel -5W", "text t"}));
}

}  // namespace
