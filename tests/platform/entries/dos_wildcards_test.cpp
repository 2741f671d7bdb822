/*
 * Checks DOS wildcard matching, which compares two fixed forms of 11 characters: eight for the
 * base and three for the extension, padded with blanks. The component goes through search_pattern,
 * the name through padded_name, and pattern_matches compares the results.
 */
#include "platform/entries/dos_wildcards.h"

#include <gtest/gtest.h>

namespace {

TEST(DosWildcards, Matching) {
  struct Case {
    const char* component;
    const char* dos_name;
    bool matches;
  };
  // A '?' also matches a padding blank, which is why A?.BAS accepts A.BAS. A lone '*' fills only
  // the base and leaves the extension blank, so it rejects README.TXT.
  const Case table[] = {
      {"*.*", "README.TXT", true},
      {"*.*", "MAKEFILE", true},
      {"*.*", ".", true},
      {"*.*", "..", true},
      {"*", "MAKEFILE", true},
      {"*", "README.TXT", false},
      {"*.", "MAKEFILE", true},
      {"*.", "A.B", false},
      {"A?.BAS", "A.BAS", true},
      {"A?.BAS", "AB.BAS", true},
      {"A?.BAS", "ABC.BAS", false},
      {"a?.bas", "AB.BAS", true},
      {"*.C", "MAIN.C", true},
      {"*.C", "MAIN.CPP", false},
      {"*.C*", "MAIN.CPP", true},
      {"M*N.C", "MX.C", true},  // characters after '*' in its part are ignored
      {"????????.???", "README.TXT", true},
      {"?", "A", true},
      {"?", "AB", false},
      {"LONGFILENAME.CPPX", "LONGFILE.CPP", true},  // characters beyond 8 or 3 are ignored
      {"MAKEFILE.", "MAKEFILE", true},
      {"MAKEFILE.", "MAKEFILE.TXT", false},
      {"MAIN.C", "MAIN.C", true},
      {"MAIN.C", "MAIN.CC", false},
      {".", ".", true},
      {".", "..", false},
      {"..", "..", true},
      {"..", ".", false},
      {"*.*.*", "README.TXT", false},  // a second point matches nothing
      {"*.*.*", "MAKEFILE", false},
      {"A.B.C", "A.B", false},
  };
  for (const Case& c : table) {
    EXPECT_EQ(platform::pattern_matches(platform::search_pattern(c.component),
                                        platform::padded_name(c.dos_name)),
              c.matches)
        << c.component << " against " << c.dos_name;
  }
}

TEST(DosWildcards, Forms) {
  // The '*' fills the base to eight characters with '?', and the extension "?x" is upper-cased and
  // padded to three.
  EXPECT_EQ(platform::search_pattern("a*.?x"), "A????????X ");
  EXPECT_EQ(platform::padded_name("README.TXT"), "README  TXT");
  // The points of ".." stand in the base as characters and do not start an extension.
  EXPECT_EQ(platform::padded_name(".."), "..         ");
}

}  // namespace
