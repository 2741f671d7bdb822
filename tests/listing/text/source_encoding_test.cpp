/*
 * Checks how the names of source encodings are looked up and how text in each encoding is recoded
 * as UTF-8. Both tests run over tables, so a new name or byte sequence needs just a new row.
 */
#include "listing/text/source_encoding.h"

#include <gtest/gtest.h>

namespace {

using listing::SourceEncoding;

TEST(SourceEncoding, NamesInAnyCase) {
  const std::pair<const char*, std::optional<SourceEncoding>> table[] = {
      {"utf-8", SourceEncoding::utf8},
      {"UTF8", SourceEncoding::utf8},
      {"latin1", SourceEncoding::latin1},
      {"ISO-8859-1", SourceEncoding::latin1},
      {"Latin-1", SourceEncoding::latin1},
      {"cp1252", SourceEncoding::cp1252},
      {"windows-1252", SourceEncoding::cp1252},
      {"CP437", SourceEncoding::cp437},
      {"pc8", SourceEncoding::cp437},
      {"", std::nullopt},
      {"latin", std::nullopt},
      {"utf-16", std::nullopt},
  };
  for (const auto& [name, encoding] : table)
    EXPECT_EQ(listing::source_encoding_named(name), encoding) << name;
}

TEST(SourceEncoding, BytesBecomeWellFormedUtf8) {
  // Each byte that cp1252 leaves undefined becomes one U+FFFD. In ill-formed UTF-8 the first C3
  // gives one, the C3 A9 after it still reads as é, and the surrogate ED A0 80 gives three.
  const std::tuple<SourceEncoding, std::string, std::string> table[] = {
      {SourceEncoding::latin1, "a\xE9\x80\xFF", "a\u00E9\u0080\u00FF"},
      {SourceEncoding::cp1252, "\x80\x8C\x9F\xA0\xE9", "\u20AC\u0152\u0178\u00A0\u00E9"},
      {SourceEncoding::cp1252, "\x81\x8D\x8F\x90\x9D", "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
      {SourceEncoding::utf8, "\xC3\xA9\xE2\x80\xA6", "\u00E9\u2026"},
      {SourceEncoding::utf8, "\xC3\xC3\xA9\xED\xA0\x80", "\uFFFD\u00E9\uFFFD\uFFFD\uFFFD"},
  };
  // One string serves all rows and starts non-empty, so a recoding that appended instead of
  // replacing would fail.
  std::string out = "left from before";
  for (const auto& [encoding, text, expected] : table) {
    listing::recode_as_utf8(text, encoding, out);
    EXPECT_EQ(out, expected) << testing::PrintToString(text);
  }
}

}  // namespace
