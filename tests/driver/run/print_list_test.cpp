/*
 * Checks how directory rows become the list of names to print. A helper loads the rows into the
 * parallel arrays, has driver::build_print_list filter and join them, and hands back the names for
 * comparison. Further tables check the trimming of names and the splitting of file specifications
 * on their own.
 */
#include "driver/run/print_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace std::string_literals;

struct Row {
  std::string name;
  std::string extension;
  std::int16_t attribute;
};

std::vector<std::string> print_list_of(const std::vector<Row>& rows) {
  auto entries = std::make_unique<driver::DirectoryArrays>();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Rows are numbered from 1, so rows[0] goes into slot 1 of each array, and one index must
    // serve all three.
    entries->names[i + 1] = rows[i].name;
    entries->extensions[i + 1] = rows[i].extension;
    entries->attributes[i + 1] = rows[i].attribute;
  }
  auto list = std::make_unique<driver::PrintList>();
  // A wrong count on purpose: build_print_list has to set it afresh, even when there are no rows,
  // or the names taken below would be too many.
  list->FILECOUNT = 99;
  driver::build_print_list(*entries, static_cast<std::int16_t>(rows.size()), *list);
  // The names fill slots 1 to FILECOUNT; a count of 6 takes slots 1 to 6.
  std::vector<std::string> names(list->PRINTLIST.begin() + 1,
                                 list->PRINTLIST.begin() + 1 + list->FILECOUNT);
  EXPECT_TRUE(list->PRINTLIST[0].empty());
  return names;
}

// A row is dropped when its attribute has 0x10 or 0x08 set, or when its name trims to nothing. The
// hidden, system and read-only bits do not matter: 0x27 is kept, 0x18 is not.
TEST(PrintList, KeepsOrdinaryFilesInDirectoryOrder) {
  const std::vector<Row> rows = {
      {"", "", 0x10},                                   // .
      {"", ".", 0x10},                                  // ..
      {"ZETA", "C", 0x20},     {"SRC", "", 0x10},       // a subdirectory
      {"DISK1", "", 0x08},                              // a volume label
      {"HIDDEN", "TXT", 0x22},                          // hidden
      {"IO", "SYS", 0x27},                              // read-only, hidden, system
      {"MAKEFILE", "", 0x20},  {"ALPHA", "BAS", 0x21},  // read-only
      {" \0"s, "X", 0x20},                              // trims to nothing
      {"PLAIN", "", 0x00},     {"LABEL", "DIR", 0x18},
  };
  // The dot is added even when the extension is empty, hence "MAKEFILE." and "PLAIN.".
  const std::vector<std::string> expected = {"ZETA.C",    "HIDDEN.TXT", "IO.SYS",
                                             "MAKEFILE.", "ALPHA.BAS",  "PLAIN."};
  EXPECT_EQ(print_list_of(rows), expected);
}

TEST(PrintList, TrimsNameAndExtensionButKeepsLeadingBlanks) {
  // " A  " trims to " A" and the extension to "B". The s suffix is needed because a plain literal
  // would end at its NUL.
  EXPECT_EQ(print_list_of({{" A  ", "B\0 "s, 0x20}}), std::vector<std::string>{" A.B"});
}

TEST(PrintList, NoEntriesGiveAnEmptyList) { EXPECT_TRUE(print_list_of({}).empty()); }

// Blanks and NULs may be mixed at the end, but one between other characters stays: "A\0B\0" loses
// only its last byte.
TEST(TrimName, RemovesBlanksAndNulsAtTheEndOnly) {
  const std::pair<std::string, std::string> table[] = {
      {"MAIN    ", "MAIN"},
      {"MAIN\0\0 \0"s, "MAIN"},
      {"  MAIN", "  MAIN"},
      {"A B ", "A B"},
      {"A\0B\0"s, "A\0B"s},
      {" \0 "s, ""},
      {"", ""},
  };
  for (const auto& [text, expected] : table) EXPECT_EQ(driver::TRIMNAME(text), expected);
}

TEST(FileSpecSplit, DrivePartDirectoryPartAndPrefix) {
  struct Case {
    const char* filespec;
    const char* drive;
    const char* directory;
    const char* prefix;
  };
  const Case table[] = {
      {"*.BAS", "", "", ""},
      {"C:*.BAS", "C:", "", "C:"},
      {"C:\\SRC\\*.BAS", "C:", "\\SRC\\", "C:\\SRC\\"},
      {"\\SRC\\MAIN.BAS", "", "\\SRC\\", "\\SRC\\"},
      {"src\\lib\\*.*", "", "src\\lib\\", "src\\lib\\"},
      {"c:\\src\\*.bas", "c:", "\\src\\", "c:\\src\\"},
      {"src/*.c", "", "src/", "src/"},
      {"C:\\SRC/lib\\*.c", "C:", "\\SRC/lib\\", "C:\\SRC/lib\\"},
      {"src\\lib/*.c", "", "src\\lib/", "src\\lib/"},
      {"/home/ann/*.c", "", "/home/ann/", "/home/ann/"},
      {"a:b:c\\x", "a:", "b:c\\", "a:b:c\\"},
      // A drive is a letter and a colon at the start; any other colon is part of a host name.
      {"log10:00.txt", "", "", ""},
      {"dir:x/*.c", "", "dir:x/", "dir:x/"},
      {"1:x\\*.c", "", "1:x\\", "1:x\\"},
      {"   ", "", "", ""},
      {"", "", "", ""},
  };
  // Every row checks the prefix as well as the two parts, so "a:b:c\x" must give "a:" and "b:c\"
  // and also join back to "a:b:c\".
  for (const Case& c : table) {
    const driver::FileSpecParts parts = driver::split_filespec(c.filespec);
    EXPECT_EQ(parts.drive, c.drive) << c.filespec;
    EXPECT_EQ(parts.directory, c.directory) << c.filespec;
    EXPECT_EQ(parts.PATHPREFIX(), c.prefix) << c.filespec;
  }
}

}  // namespace
