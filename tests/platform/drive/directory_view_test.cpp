// One read of a directory, on its own: a name spelled exactly is named without naming the whole
// directory, and gets the name the whole directory would give it.

#include "platform/drive/directory_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/entries/dos_names.h"

namespace {

// Each pair of names in one directory, the second looked up first, spelled exactly. A case twin
// that comes first in byte order keeps the upper-cased name, so the one looked up gets an alias;
// names that only hash alike (@ and ` differ in the bit that case folding sets) are no twins and
// keep their own. The lengths are those the case-blind hash takes each its own way: under 4
// bytes, 4 to 7, and from 8 on.
TEST(DirectoryContents, ANameLookedUpAloneIsNamedAsTheListingNamesIt) {
  struct Case {
    const char* other;
    const char* looked_up;
    const char* dos_name;  // of looked_up
  };
  const Case table[] = {
      {"A", "a", "A~1"},
      {"AB", "ab", "AB~1"},
      {"A.C", "a.c", "A~1.C"},
      {"Main", "main", "MAIN~1"},
      {"MAIN.c", "main.c", "MAIN~1.C"},
      {"main.C", "main.c", "MAIN~1.C"},
      {"Foo.cpp", "foo.cpp", "FOO~1.CPP"},
      {"README.t", "readme.t", "README~1.T"},
      {"readme.TXT", "readme.txt", "README~1.TXT"},
      {"MakeFile.cpp", "makefile.cpp", "MAKEFI~1.CPP"},
      {"x@", "x`", "X`"},
      {"name@.c", "name`.c", "NAME`.C"},
      {"report@1.txt", "report`1.txt", "REPORT`1.TXT"},
      {"b.c", "a.c", "A.C"},
  };
  for (const Case& c : table) {
    std::vector<std::string> names = {c.other, c.looked_up, "unrelated.c", "Another long name.txt"};
    platform::HostListing listing;
    for (const std::string& name : names) listing.add(name, platform::HostKind::regular);
    const platform::DirectoryContents contents(std::move(listing),
                                               std::make_shared<platform::DosNameBook>());
    const platform::DirectoryEntry* entry = contents.find_exact_host_name(c.looked_up);
    ASSERT_NE(entry, nullptr) << c.looked_up;
    EXPECT_EQ(entry->host_name, c.looked_up);
    EXPECT_EQ(entry->dos_name, c.dos_name) << c.looked_up;
    // The same name as a listing of all of them gives it.
    std::sort(names.begin(), names.end());
    const std::vector<std::string> listed = platform::assign_dos_names(names);
    const auto at = std::find(names.begin(), names.end(), c.looked_up) - names.begin();
    EXPECT_EQ(listed[static_cast<std::size_t>(at)], c.dos_name) << c.looked_up;
  }
}

}  // namespace
