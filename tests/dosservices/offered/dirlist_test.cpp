#include "dosservices/offered/dirlist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tree/real_host_tree.h"
#include "support/doubles/memory_tree.h"
#include "support/driver_lists.h"
#include "support/own_machine.h"

namespace {

using support::DriverLists;

// The form without the count of what was left out writes the rows and the count that the full
// form writes, and leaves everything alone where the full form does.
TEST(OfferedDirlist, GivesTheRowsOfTheFullForm) {
  support::MemoryTree tree;
  support::OwnMachine own{tree};
  tree.file("a.txt", "one");
  tree.file("b.txt", "three");
  tree.file("c.txt");
  tree.file("main.bas");
  tree.directory("sub");
  struct Case {
    std::string filespec;
    std::vector<std::string> names;  // nothing: count and lists untouched
  };
  const Case cases[] = {
      {"*.TXT", {"A", "B", "C"}},
      {"*.*", {"", "", "A", "B", "C", "MAIN", "SUB"}},  // "." and ".." first
      {"MAIN.BAS", {"MAIN"}},
      {"*.NONE", {}},
      {"NOSUCH\\*.*", {}},
  };
  for (const Case& c : cases) {
    DriverLists eight;
    dosservices::DIRLIST(own.doscalls, c.filespec, eight.names, eight.extensions, eight.attributes,
                         eight.sizes, eight.dates, eight.times, eight.count);
    DriverLists full;
    full.list(own.doscalls, c.filespec);
    std::vector<std::string> names;
    for (const support::ListRow& row : eight.rows()) names.push_back(row.name);
    EXPECT_EQ(names, c.names) << c.filespec;
    EXPECT_EQ(eight.count, full.count) << c.filespec;
    EXPECT_EQ(eight.rows(), full.rows()) << c.filespec;
    if (c.names.empty()) {
      EXPECT_TRUE(eight.untouched()) << c.filespec;
    } else {
      EXPECT_TRUE(eight.untouched_from(c.names.size() + 1)) << c.filespec;
    }
  }
}

}  // namespace
