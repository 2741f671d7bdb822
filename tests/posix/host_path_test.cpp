/*
 * Runs a table of paths through three helpers: the directory part keeps its slash, the name part
 * follows it, and directory_of names the directory itself.
 */
#include "posix/host_path.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(HostPath, APathSplitsAtItsLastSlash) {
  struct Case {
    std::string_view path, directory_part, name_part, directory_of;
  };
  const Case cases[] = {
      {"LPT1", "", "LPT1", "."},
      {"spool/LPT1", "spool/", "LPT1", "spool"},
      {"/var/spool/LPT1", "/var/spool/", "LPT1", "/var/spool"},
      {"/LPT1", "/", "LPT1", "/"},
      {"a//b", "a//", "b", "a/"},
      {"dir/", "dir/", "", "dir"},
      {"", "", "", "."},
  };
  // Only one slash goes, so "a//b" gives "a/", but "/LPT1" keeps "/".
  for (const Case& c : cases) {
    EXPECT_EQ(posix::directory_part(c.path), c.directory_part) << c.path;
    EXPECT_EQ(posix::name_part(c.path), c.name_part) << c.path;
    EXPECT_EQ(posix::directory_of(c.path), c.directory_of) << c.path;
  }
}

}  // namespace
