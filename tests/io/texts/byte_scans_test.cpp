#include "io/texts/byte_scans.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "io/texts/control_byte_scans.h"

namespace {

// Every byte value at every place of texts that fill one 16-byte block or eight-byte word, part
// of one, and blocks, words and a tail: the test must agree with the byte-wise rule everywhere,
// and find the first byte outside.
TEST(PrintableAscii, AgreesWithTheByteRuleForEveryByteAtEveryPlace) {
  for (const std::size_t length : {1u, 7u, 8u, 9u, 15u, 16u, 17u, 21u, 24u, 33u, 40u}) {
    for (std::size_t place = 0; place < length; ++place) {
      for (int code = 0; code < 256; ++code) {
        std::string text(length, 'a');
        text[place] = static_cast<char>(code);
        const bool printable = code >= 0x20 && code <= 0x7e;
        EXPECT_EQ(io::is_printable_ascii(text), printable)
            << "length " << length << ", byte " << code << " at " << place;
        // A second byte outside after it: the first one is found.
        if (place + 1 < length) text[length - 1] = '\x7f';
        const char* first = io::first_outside_printable(text.data(), text.data() + length);
        const std::size_t expected = printable ? (place + 1 < length ? length - 1 : length) : place;
        EXPECT_EQ(static_cast<std::size_t>(first - text.data()), expected)
            << "length " << length << ", byte " << code << " at " << place;
      }
    }
  }
  EXPECT_TRUE(io::is_printable_ascii(""));
  EXPECT_TRUE(io::is_printable_ascii(" !~~~~~~~~~~~~~~~~~ "));
}

// Every byte value at every place of texts that fill one 16-byte block or eight-byte word, part
// of one, and blocks, words and a tail, among bytes that are not control bytes: printable ASCII
// and bytes from 80h, which the word test may flag and must then pass over. The first control
// byte is found, and a second one after it does not hide it. Each way the processor runs is held
// to it, with texts about its windows of 32 and 64 bytes and its steps of 128.
TEST(ControlBytes, FindsTheFirstControlByteForEveryByteAtEveryPlace) {
  const std::string fillers[] = {"a", "\x80", "\xff", "a\xe9", "\xe2\x94\x80 "};
  for (const io::ControlByteScanWay& way : io::control_byte_scan_ways()) {
    for (const std::string& filler : fillers) {
      for (const std::size_t length : {1u,  7u,  8u,  9u,  15u, 16u,  17u,  21u,  24u,  31u, 32u,
                                       33u, 40u, 63u, 64u, 65u, 127u, 128u, 129u, 191u, 257u}) {
        std::string base;
        while (base.size() < length) base += filler;
        base.resize(length);
        for (std::size_t place = 0; place < length; ++place) {
          for (int code = 0; code < 256; ++code) {
            std::string text = base;
            text[place] = static_cast<char>(code);
            const bool control = code < 0x20 || code == 0x7f;
            if (place + 1 < length) text[length - 1] = '\n';
            const char* first = way.scan(text.data(), text.data() + length);
            const std::size_t expected =
                control ? place : (place + 1 < length ? length - 1 : length);
            EXPECT_EQ(static_cast<std::size_t>(first - text.data()), expected)
                << way.name << ", " << testing::PrintToString(filler) << ", length " << length
                << ", byte " << code << " at " << place;
          }
        }
        EXPECT_EQ(way.scan(base.data(), base.data() + length), base.data() + length)
            << way.name << ", " << testing::PrintToString(filler) << ", length " << length;
      }
    }
    const char* empty = "";
    EXPECT_EQ(way.scan(empty, empty), empty) << way.name;
  }
}

// Two pages, the second one unreadable, so that a scan that reads a byte past the end of a run
// ending at the first page's end faults.
class TextBeforeAnUnreadablePage : public testing::Test {
 protected:
  void SetUp() override {
    page_ = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    void* mapped =
        mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    pages_ = static_cast<char*>(mapped);
    ASSERT_EQ(mprotect(pages_ + page_, page_, PROT_NONE), 0);
  }
  void TearDown() override {
    if (pages_ != nullptr) munmap(pages_, 2 * page_);
  }

  // The end of the readable page, where every text here ends.
  char* end() const { return pages_ + page_; }

  std::size_t page_ = 0;
  char* pages_ = nullptr;
};

TEST_F(TextBeforeAnUnreadablePage, EveryScanStopsAtTheRunsEnd) {
  std::memset(pages_, 'a', page_);
  for (const io::ControlByteScanWay& way : io::control_byte_scan_ways()) {
    for (std::size_t length = 0; length <= 200; ++length) {
      const char* begin = end() - length;
      EXPECT_EQ(way.scan(begin, end()), end()) << way.name << ", length " << length;
      if (length == 0) continue;
      end()[-1] = '\n';
      EXPECT_EQ(way.scan(begin, end()), end() - 1) << way.name << ", length " << length;
      end()[-1] = 'a';
    }
  }
}

}  // namespace
