/*
 * Resolves DOS paths against a real directory tree on the host and checks the status, host path
 * and DOS name that come back. The fixture builds files, links and a fifo in a temporary tree, and
 * relative DOS paths are expected to start there, because the tree is the current directory. Three
 * pieces of process-wide state steer the results: the current directory, the PRNBAR_LPT1 variable
 * and the cached directory views. The later tests change one of these at a time and resolve again.
 */
#include "platform/dos_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/current_directory.h"
#include "support/temp_tree.h"

namespace {

using Status = platform::ResolvedPath::Status;
using test_support::TempTree;

// Members are constructed in declaration order and destroyed in reverse, so the PRNBAR_LPT1
// override is in force before the tree exists and until after it is gone.
class DosPath : public ::testing::Test {
 protected:
  void SetUp() override {
    tree_.directory("src");
    tree_.file("src/main.c");
    tree_.file("src/LongFileName.cpp");
    tree_.file("Makefile");
    // This name and the next differ only in case, so the host file system must be case-sensitive;
    // otherwise both calls name one file and the README~1.TXT lookup has nothing to find.
    tree_.file("README.TXT");
    tree_.file("readme.txt");
    tree_.file("docs");
    tree_.directory("sub/deeper");
    tree_.file("sub/deeper/x.bas");
    tree_.file("LPT1");
    tree_.file("lpt1.txt");
    // mkfifo reports failure through its return value, while the filesystem calls below throw. A
    // fatal failure here also keeps the test body from running.
    ASSERT_EQ(mkfifo(tree_.host("fifo").c_str(), 0600), 0);
    // A relative link target is read from the directory that holds the link, here the root of the
    // tree, whatever the current directory is.
    std::filesystem::create_symlink("src/main.c", tree_.root() / "link");
    std::filesystem::create_symlink("nowhere", tree_.root() / "dangling");
    std::filesystem::create_directory_symlink("sub", tree_.root() / "sublink");
  }

  test_support::ScopedEnv default_port_{"PRNBAR_LPT1", nullptr};
  TempTree tree_;
};

TEST_F(DosPath, Lookups) {
  struct Case {
    const char* dos_path;
    Status status;
    const char* host;  // relative to the tree; "" when not found
    bool is_directory;
  };
  // A missing last component gives not_found, while a bad component before it gives
  // path_not_found: NOSUCH does not exist, DOCS is a file and S* is a wildcard. Device names are
  // matched in the last component whatever the extension, but only after the directories before it
  // hold, so SUB\Prn.Dat is the device and NOSUCH\PRN is a path error.
  const Case table[] = {
      {"MAKEFILE", Status::found, "Makefile", false},
      {"makefile.", Status::found, "Makefile", false},
      {"SRC\\MAIN.C", Status::found, "src/main.c", false},
      {"src/main.c", Status::found, "src/main.c", false},
      {"C:SRC\\MAIN.C", Status::found, "src/main.c", false},
      {"c:src\\main.c", Status::found, "src/main.c", false},
      {"SRC\\LONGFI~1.CPP", Status::found, "src/LongFileName.cpp", false},
      {"src\\longfilename.cpp", Status::found, "src/LongFileName.cpp", false},
      {"SRC\\LONGFILE.CPP", Status::not_found, "", false},  // no truncation to 8.3
      {"README.TXT", Status::found, "README.TXT", false},
      {"readme.txt", Status::found, "README.TXT", false},  // DOS names come first
      {"README~1.TXT", Status::found, "readme.txt", false},
      {"SUB\\DEEPER\\..\\DEEPER\\X.BAS", Status::found, "sub/deeper/x.bas", false},
      {".\\SUB\\.\\DEEPER\\X.BAS", Status::found, "sub/deeper/x.bas", false},
      {"SUBLINK\\DEEPER\\X.BAS", Status::found, "sublink/deeper/x.bas", false},
      {"SUB\\", Status::found, "sub", true},
      {"SUB", Status::found, "sub", true},
      {"SUB\\DEEPER\\..", Status::found, "sub", true},
      {"LINK", Status::found, "link", false},
      {"NOSUCH.TXT", Status::not_found, "", false},
      {"FIFO", Status::not_found, "", false},
      {"DANGLING", Status::not_found, "", false},
      {"*.C", Status::not_found, "", false},
      {"", Status::not_found, "", false},
      {"C:", Status::not_found, "", false},
      {"NOSUCH\\X.C", Status::path_not_found, "", false},
      {"DOCS\\X.C", Status::path_not_found, "", false},
      {"S*\\MAIN.C", Status::path_not_found, "", false},
      {"D:MAKEFILE", Status::path_not_found, "", false},
      {"a:\\", Status::path_not_found, "", false},
      {"\\..", Status::path_not_found, "", false},
      {"LPT1", Status::device, "", false},
      {"prn", Status::device, "", false},
      {"LPT1.TXT", Status::device, "", false},
      {"SUB\\Prn.Dat", Status::device, "", false},
      {"NOSUCH\\PRN", Status::path_not_found, "", false},
  };
  for (const Case& c : table) {
    const platform::ResolvedPath resolved = platform::resolve_dos_path(c.dos_path);
    EXPECT_EQ(resolved.status, c.status) << c.dos_path;
    // Host path and directory flag are compared for found rows only; in the other rows those two
    // columns are fillers.
    if (c.status == Status::found) {
      EXPECT_EQ(resolved.host_path, tree_.host(c.host)) << c.dos_path;
      EXPECT_EQ(resolved.is_directory, c.is_directory) << c.dos_path;
    }
  }
}

TEST_F(DosPath, AbsolutePathsAndTheRoot) {
  // Only the last component differs in case from the host, so host_path must come back as x.bas
  // while dos_name stays X.BAS.
  std::string absolute = "C:" + tree_.host("sub/deeper/X.BAS");
  const platform::ResolvedPath file = platform::resolve_dos_path(absolute);
  EXPECT_EQ(file.status, Status::found);
  EXPECT_EQ(file.host_path, tree_.host("sub/deeper/x.bas"));
  EXPECT_EQ(file.dos_name, "X.BAS");

  std::replace(absolute.begin(), absolute.end(), '/', '\\');
  EXPECT_EQ(platform::resolve_dos_path(absolute).host_path, tree_.host("sub/deeper/x.bas"));

  const platform::ResolvedPath root = platform::resolve_dos_path("C:\\");
  EXPECT_EQ(root.status, Status::found);
  EXPECT_EQ(root.host_path, "/");
  EXPECT_TRUE(root.is_directory);

  // Relative paths are not confined to the starting directory: one step up from the tree's root
  // leaves the tree.
  const platform::ResolvedPath parent = platform::resolve_dos_path("..");
  EXPECT_EQ(parent.host_path, tree_.root().parent_path().string());
}

TEST_F(DosPath, ThePrinterFileIsNeverFound) {
  tree_.file("out.pcl");
  // A hard link is a second name for the same file. COPY.PCL vanishing together with OUT.PCL below
  // shows that the port's file is recognised by identity, not by its name.
  std::filesystem::create_hard_link(tree_.root() / "out.pcl", tree_.root() / "copy.pcl");
  EXPECT_EQ(platform::resolve_dos_path("OUT.PCL").status, Status::found);
  {
    test_support::ScopedEnv port("PRNBAR_LPT1", "out.pcl");
    EXPECT_EQ(platform::resolve_dos_path("OUT.PCL").status, Status::not_found);
    EXPECT_EQ(platform::resolve_dos_path("COPY.PCL").status, Status::not_found);
  }
  {
    // The override lasts for this block only. With the port moved to src/main.c, the file LPT1 is
    // an ordinary one again and its alias LPT1~1 reaches it; in the next block the default is back
    // and the alias fails.
    test_support::ScopedEnv port("PRNBAR_LPT1", tree_.host("src/main.c").c_str());
    EXPECT_EQ(platform::resolve_dos_path("SRC\\MAIN.C").status, Status::not_found);
    EXPECT_EQ(platform::resolve_dos_path("OUT.PCL").status, Status::found);
    EXPECT_EQ(platform::resolve_dos_path("LPT1~1").status, Status::found);
  }
  {
    // The default port file is LPT1 in the current directory; that name is the device anyway,
    // and its alias does not reach it either.
    EXPECT_EQ(platform::resolve_dos_path("LPT1~1").status, Status::not_found);
  }
}

// A directory whose view was cached is read again once it changes.
TEST_F(DosPath, ChangesReplaceTheCachedView) {
  tree_.file("src/longfilenameb.cpp");
  tree_.set_mtime("src", 946684800);  // 2000-01-01: older than any racy margin
  // Aliases are numbered in byte order. LongFileName.cpp sorts first because 'L' precedes 'l', and
  // takes ~1, which leaves ~2 for longfilenameb.cpp.
  EXPECT_EQ(platform::resolve_dos_path("SRC\\LONGFI~2.CPP").host_path, tree_.host("src/longfilenameb.cpp"));
  tree_.file("src/longfilenamea.cpp");  // takes ~2 from longfilenameb.cpp
  // One day after the first stamp, so the directory visibly differs from the cached view while its
  // time is still old.
  tree_.set_mtime("src", 946771200);
  EXPECT_EQ(platform::resolve_dos_path("SRC\\LONGFI~2.CPP").host_path, tree_.host("src/longfilenamea.cpp"));
  EXPECT_EQ(platform::resolve_dos_path("SRC\\LONGFI~3.CPP").host_path, tree_.host("src/longfilenameb.cpp"));
}

TEST_F(DosPath, CurrentDosDirectory) {
  std::filesystem::current_path(tree_.root() / "sub/deeper");
  // Must follow the change of directory, so that the queries below start from the new one.
  platform::reset_current_directory();
  // The expected text has neither drive letter nor leading backslash. It holds only if the tree
  // lies directly in /tmp and its directory name, once in upper case, is already a valid short
  // name.
  std::string expected = "TMP\\" + tree_.root().filename().string() + "\\SUB\\DEEPER";
  // toupper is undefined for negative values other than EOF, hence the step through unsigned char.
  for (char& c : expected) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(platform::current_dos_directory(), expected);
  EXPECT_EQ(platform::resolve_dos_path("X.BAS").host_path, tree_.host("sub/deeper/x.bas"));
}

}  // namespace
