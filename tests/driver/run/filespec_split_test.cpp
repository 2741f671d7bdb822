/*
 * Checks how driver::split_filespec cuts a file specification into a drive and a directory, and
 * that PATHPREFIX() gives both joined, ready to stand before a file name.
 */
#include "driver/run/filespec_split.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

TEST(FileSpecSplit, DrivePartDirectoryPartAndPrefix) {
  struct Case {
    const char* filespec;
    const char* drive;
    const char* directory;
    const char* prefix;
  };
  // The directory runs up to and including the last separator, whichever slash that is:
  // "C:\SRC/lib\*.c" gives "C:" and "\SRC/lib\". Without a separator it is empty, so "C:*.BAS" has
  // the prefix "C:" alone. Letter case and mixed slashes are kept.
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
  for (const Case& c : table) {
    const driver::FileSpecParts parts = driver::split_filespec(c.filespec);
    EXPECT_EQ(parts.drive, c.drive) << c.filespec;
    EXPECT_EQ(parts.directory, c.directory) << c.filespec;
    EXPECT_EQ(parts.PATHPREFIX(), c.prefix) << c.filespec;
  }
}

}  // namespace
