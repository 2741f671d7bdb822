#include "platform/drive/drive.h"
#include "platform/machine.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/entries/found_entry.h"
#include "posix/work_name.h"
#include "support/doubles/memory_tree.h"
#include "support/own_machine.h"
#include "support/scoped_port.h"

namespace {

using Status = platform::ResolvedPath::Status;
using support::MemoryTree;

class Drive : public ::testing::Test {
 protected:
  void SetUp() override {
    tree_.directory("src");
    tree_.file("src/main.c");
    tree_.file("src/LongFileName.cpp");
    tree_.file("Makefile");
    tree_.file("README.TXT");
    tree_.file("readme.txt");
    tree_.file("docs");
    tree_.directory("sub/deeper");
    tree_.file("sub/deeper/x.bas");
    tree_.file("LPT1");
    tree_.file("lpt1.txt");
    tree_.special("fifo");
    tree_.link("link", "src/main.c");
    tree_.link("dangling", "nowhere");
    tree_.link("sublink", "sub");
  }

  // The host path that a DOS path resolves to; "" when it is not found.
  std::string host_of(std::string_view dos_path) {
    const platform::ResolvedPath resolved = drive().resolve(dos_path);
    return resolved.status == Status::found ? resolved.host_path : "";
  }

  platform::Drive& drive() { return own_.machine.drive; }

  MemoryTree tree_;
  support::OwnMachine own_{tree_};
};

TEST_F(Drive, Lookups) {
  struct Case {
    const char* dos_path;
    Status status;
    const char* host;  // relative to the tree; "" when not found
    bool is_directory;
  };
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
    const platform::ResolvedPath resolved = drive().resolve(c.dos_path);
    EXPECT_EQ(resolved.status, c.status) << c.dos_path;
    if (c.status == Status::found) {
      EXPECT_EQ(resolved.host_path, tree_.host(c.host)) << c.dos_path;
      EXPECT_EQ(resolved.is_directory, c.is_directory) << c.dos_path;
    }
  }
}

TEST_F(Drive, AbsolutePathsAndTheRoot) {
  std::string absolute = "C:" + tree_.host("sub/deeper/X.BAS");
  const platform::ResolvedPath file = drive().resolve(absolute);
  EXPECT_EQ(file.status, Status::found);
  EXPECT_EQ(file.host_path, tree_.host("sub/deeper/x.bas"));
  EXPECT_EQ(file.dos_name, "X.BAS");

  std::replace(absolute.begin(), absolute.end(), '/', '\\');
  EXPECT_EQ(drive().resolve(absolute).host_path, tree_.host("sub/deeper/x.bas"));

  const platform::ResolvedPath root = drive().resolve("C:\\");
  EXPECT_EQ(root.status, Status::found);
  EXPECT_EQ(root.host_path, "/");
  EXPECT_TRUE(root.is_directory);

  const platform::ResolvedPath parent = drive().resolve("..");
  EXPECT_EQ(parent.host_path, tree_.host(".."));
}

TEST_F(Drive, ThePrinterFileIsNeverFound) {
  tree_.file("out.pcl");
  tree_.hard_link("copy.pcl", "out.pcl");
  EXPECT_EQ(drive().resolve("OUT.PCL").status, Status::found);
  {
    support::ScopedPort port(drive(), "out.pcl");
    EXPECT_EQ(drive().resolve("OUT.PCL").status, Status::not_found);
    EXPECT_EQ(drive().resolve("COPY.PCL").status, Status::not_found);
  }
  {
    support::ScopedPort port(drive(), tree_.host("src/main.c"));
    EXPECT_EQ(drive().resolve("SRC\\MAIN.C").status, Status::not_found);
    EXPECT_EQ(drive().resolve("OUT.PCL").status, Status::found);
    EXPECT_EQ(drive().resolve("LPT1~1").status, Status::found);
  }
  {
    // The default port file is LPT1 in the current directory; that name is the device anyway,
    // and its alias does not reach it either.
    EXPECT_EQ(drive().resolve("LPT1~1").status, Status::not_found);
  }
  {
    // A link planted as the default port's file is replaced by the job, so what it leads to is
    // an ordinary file; a link named in PRNBAR_LPT1 is written through, so its file is the port's.
    tree_.link("LPT1", "out.pcl");
    EXPECT_EQ(drive().resolve("OUT.PCL").status, Status::found);
    EXPECT_EQ(drive().resolve("COPY.PCL").status, Status::found);
    support::ScopedPort port(drive(), "LPT1");
    EXPECT_EQ(drive().resolve("OUT.PCL").status, Status::not_found);
  }
}

TEST_F(Drive, APrinterJobsWorkFileIsNeverFound) {
  // Where a file system has no unnamed files, a job in the making has a work name beside its
  // target; neither a scan nor a name reaches it, while other hidden files are found.
  tree_.directory("spool");
  const std::string work = posix::work_path("spool/LPT1", 0);
  tree_.file(work);
  tree_.file("spool/.profile.1.2.3");
  tree_.file("spool/A.C");
  std::vector<std::string> names;
  const std::uint8_t mask = platform::attribute::hidden | platform::attribute::directory;
  for (platform::FindStep step = drive().find_first("SPOOL\\*.*", mask); step.error == 0;
       step = drive().find_next(step.position)) {
    names.push_back(step.entry.name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{".", "..", "PROFIL~1.3", "A.C"}));
  EXPECT_EQ(drive().resolve("SPOOL\\" + work.substr(work.rfind('/') + 1)).status, Status::not_found);
  EXPECT_EQ(drive().resolve("SPOOL\\.profile.1.2.3").status, Status::found);
}

// A directory that changes keeps every name it gave: new files get numbers never given before,
// a vanished file's alias leads nowhere, and a file that comes back gets its own name again.
TEST_F(Drive, NamesStayWithTheirFiles) {
  tree_.file("src/longfilenameb.cpp");
  EXPECT_EQ(host_of("SRC\\LONGFI~2.CPP"), tree_.host("src/longfilenameb.cpp"));
  tree_.file("src/longfilenamea.cpp");  // would take ~2 if the names were given afresh
  EXPECT_EQ(host_of("SRC\\LONGFI~2.CPP"), tree_.host("src/longfilenameb.cpp"));
  EXPECT_EQ(host_of("SRC\\LONGFI~3.CPP"), tree_.host("src/longfilenamea.cpp"));

  tree_.remove("src/longfilenameb.cpp");
  tree_.file("src/longfilename0.cpp");
  EXPECT_EQ(host_of("SRC\\LONGFI~2.CPP"), "");
  EXPECT_EQ(host_of("SRC\\LONGFI~4.CPP"), tree_.host("src/longfilename0.cpp"));
  tree_.file("src/longfilenameb.cpp");
  EXPECT_EQ(host_of("SRC\\LONGFI~2.CPP"), tree_.host("src/longfilenameb.cpp"));

  // A name that is its file's own passes to a new file of that name once the old one is gone.
  tree_.remove("README.TXT");
  tree_.file("Readme.Txt");
  EXPECT_EQ(host_of("README.TXT"), tree_.host("Readme.Txt"));
  EXPECT_EQ(host_of("README~1.TXT"), tree_.host("readme.txt"));
}

// Opening a name again reads no directory: the walk uses the views the drive holds, and each
// open checks only its own entry.
TEST_F(Drive, LookupsReuseTheViews) {
  ASSERT_EQ(host_of("SUB\\DEEPER\\X.BAS"), tree_.host("sub/deeper/x.bas"));
  ASSERT_EQ(host_of("C:" + tree_.host("sub/deeper/x.bas")), tree_.host("sub/deeper/x.bas"));
  tree_.directory_reads.clear();
  tree_.status_requests.clear();
  EXPECT_EQ(host_of("SUB\\DEEPER\\X.BAS"), tree_.host("sub/deeper/x.bas"));
  EXPECT_EQ(host_of("C:" + tree_.host("sub/deeper/x.bas")), tree_.host("sub/deeper/x.bas"));
  EXPECT_EQ(tree_.directory_reads, std::vector<std::string>{});
  // The port's own file was looked at by the first lookups; its status is not taken again.
  EXPECT_EQ(tree_.status_requests,
            (std::vector<std::string>{tree_.host("sub/deeper/x.bas"), tree_.host("sub/deeper/x.bas")}));
}

TEST_F(Drive, CurrentDosDirectory) {
  tree_.change_directory("sub/deeper");
  drive().restart(tree_);
  EXPECT_EQ(drive().current_dos_directory(), "HOME\\ANN\\SRC\\SUB\\DEEPER");
  EXPECT_EQ(host_of("X.BAS"), tree_.host("x.bas"));
  tree_.directory("/home/ann/A Long Directory/x");
  tree_.change_directory("/home/ann/A Long Directory/x");
  drive().restart(tree_);
  EXPECT_EQ(drive().current_dos_directory(), "HOME\\ANN\\ALONGD~1\\X");
}

}  // namespace
