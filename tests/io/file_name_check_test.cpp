/*
 * Checks, from a table, how a name and the current directory of drive C are joined into a full
 * path with a drive letter.
 */
#include "io/file_name_check.h"

#include <gtest/gtest.h>

namespace {

TEST(FullDosPath, CompletesNamesAsMsDosDoes) {
  struct Case {
    const char* name;
    const char* current;
    const char* full;
  };
  // A ".." at the root stays there, so three of them from SRC still give C:\X. Names on drive D
  // start at its root, because the current directory belongs to C.
  const Case table[] = {
      {"MAIN.BAS", "SRC", "C:\\SRC\\MAIN.BAS"},
      {"MAIN.BAS", "", "C:\\MAIN.BAS"},
      {"c:main.bas", "SRC", "C:\\SRC\\main.bas"},
      {"\\A\\B.C", "SRC", "C:\\A\\B.C"},
      {"/a/b.c", "SRC", "C:\\a\\b.c"},
      {"lib/x.c", "SRC", "C:\\SRC\\lib\\x.c"},
      {"..\\X", "SRC\\LIB", "C:\\SRC\\X"},
      {"..\\..\\..\\X", "SRC", "C:\\X"},
      {".\\A\\.\\B", "", "C:\\A\\B"},
      {"A\\\\B", "", "C:\\A\\B"},
      {"C:\\", "SRC", "C:\\"},
      {"D:X", "SRC", "D:\\X"},
      {"d:\\X", "SRC", "D:\\X"},
      {"1:X", "SRC", "C:\\SRC\\1:X"},  // a drive is a letter; this colon is part of a host name
  };
  for (const Case& c : table) {
    EXPECT_EQ(io::full_dos_path(c.name, c.current), c.full) << c.name;
  }
}

}  // namespace
