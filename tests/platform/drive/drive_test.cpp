#include "platform/drive/drive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "platform/entries/found_entry.h"
#include "platform/machine.h"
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
    support::ScopedPort port(own_.machine.port, "out.pcl");
    EXPECT_EQ(drive().resolve("OUT.PCL").status, Status::not_found);
    EXPECT_EQ(drive().resolve("COPY.PCL").status, Status::not_found);
  }
  {
    support::ScopedPort port(own_.machine.port, tree_.host("src/main.c"));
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
    support::ScopedPort port(own_.machine.port, "LPT1");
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
  EXPECT_EQ(drive().resolve("SPOOL\\" + work.substr(work.rfind('/') + 1)).status,
            Status::not_found);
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
  EXPECT_EQ(tree_.status_requests, (std::vector<std::string>{tree_.host("sub/deeper/x.bas"),
                                                             tree_.host("sub/deeper/x.bas")}));
}

// The names a search of `search` hands out, in order.
std::vector<std::string> found_names(platform::Drive& drive, std::string_view search) {
  std::vector<std::string> names;
  for (platform::FindStep step = drive.find_first(search, 0); step.error == 0;
       step = drive.find_next(step.position))
    names.push_back(step.entry.name);
  return names;
}

// A directory's first read takes its stamp from the listing itself: the host is asked the status
// of the entry looked up, not of its directories as well. That stamp is the one a wildcard search
// compares: an unchanged directory is not read again, a changed one is.
TEST_F(Drive, AFirstReadTakesItsStampFromTheListing) {
  drive().restart(tree_);
  tree_.directory_reads.clear();
  tree_.status_requests.clear();
  ASSERT_EQ(host_of("SUB\\DEEPER\\X.BAS"), tree_.host("sub/deeper/x.bas"));
  EXPECT_EQ(tree_.directory_reads.size(), 3u);  // the current directory, sub, sub/deeper
  for (const std::string& path : tree_.status_requests) {
    EXPECT_NE(path, tree_.host("sub/deeper")) << path;
    EXPECT_NE(path, tree_.host("sub")) << path;
  }

  tree_.directory_reads.clear();
  EXPECT_EQ(found_names(drive(), "SUB\\DEEPER\\*.BAS"), std::vector<std::string>{"X.BAS"});
  EXPECT_EQ(tree_.directory_reads, std::vector<std::string>{});
  tree_.file("sub/deeper/y.bas");
  EXPECT_EQ(found_names(drive(), "SUB\\DEEPER\\*.BAS"),
            (std::vector<std::string>{"X.BAS", "Y.BAS"}));
  EXPECT_EQ(tree_.directory_reads, std::vector<std::string>{tree_.host("sub/deeper")});
}

// Every lookup of a run in one directory, by name, by wildcard or by a host name spelled
// exactly, is answered from one read of it. It is read again only where its view may be out of
// date: a name the view lacks (a file made during the run is found so), or a wildcard search
// once the directory has changed.
TEST_F(Drive, OneReadOfADirectoryServesTheRun) {
  tree_.file("src/Foo.cpp", "F");
  tree_.file("src/foo.cpp", "f");
  const std::string src = tree_.host("src");
  struct Step {
    const char* what;
    std::function<void(MemoryTree&)> change;  // made before the lookup; null for none
    std::function<std::string(platform::Drive&)> lookup;
    std::string expected;
    int reads;  // of src by this step
  };
  const auto find = [](std::string_view search) {
    return [search](platform::Drive& d) {
      std::string joined;
      for (const std::string& name : found_names(d, search)) joined += name + " ";
      return joined;
    };
  };
  const auto resolve = [](std::string_view path) {
    return [path](platform::Drive& d) { return d.resolve(path).dos_name; };
  };
  const auto exact = [](std::string_view path) {
    return [path](platform::Drive& d) { return d.exact_dos_path(path).value_or("(none)"); };
  };
  const Step steps[] = {
      {"the first wildcard reads", nullptr, find("SRC\\*.CPP"), "FOO.CPP LONGFI~1.CPP FOO~1.CPP ",
       1},
      {"a name", nullptr, find("SRC\\MAIN.C"), "MAIN.C ", 0},
      {"a name in another case", nullptr, find("src\\Main.C"), "MAIN.C ", 0},
      {"an open's lookup", nullptr, resolve("src/main.c"), "MAIN.C", 0},
      {"a case twin spelled exactly", nullptr, exact("src/foo.cpp"), "SRC\\FOO~1.CPP", 0},
      {"the other twin", nullptr, exact("src/Foo.cpp"), "SRC\\FOO.CPP", 0},
      {"a long name spelled exactly", nullptr, exact("./src/LongFileName.cpp"),
       ".\\SRC\\LONGFI~1.CPP", 0},
      {"the same wildcard again", nullptr, find("SRC\\*.CPP"), "FOO.CPP LONGFI~1.CPP FOO~1.CPP ",
       0},
      {"another wildcard", nullptr, find("SRC\\*.C"), "MAIN.C ", 0},
      {"a name made during the run", [](MemoryTree& t) { t.file("src/new.c"); }, find("SRC\\NEW.C"),
       "NEW.C ", 1},
      {"a wildcard after that read", nullptr, find("SRC\\*.C"), "MAIN.C NEW.C ", 0},
      {"a wildcard after a change", [](MemoryTree& t) { t.file("src/other.c"); }, find("SRC\\*.C"),
       "MAIN.C NEW.C OTHER.C ", 1},
      {"a name spelled exactly, made during the run", [](MemoryTree& t) { t.file("src/made.c"); },
       exact("src/made.c"), "SRC\\MADE.C", 1},
      {"a removed file", [](MemoryTree& t) { t.remove("src/made.c"); }, find("SRC\\MADE.C"), "", 1},
      {"no host file spelled so", nullptr, exact("src/FOO.CPP"), "(none)", 0},
      {"a directory is no file", nullptr, exact("src"), "(none)", 0},
  };
  for (const Step& step : steps) {
    if (step.change) step.change(tree_);
    tree_.directory_reads.clear();
    EXPECT_EQ(step.lookup(drive()), step.expected) << step.what;
    EXPECT_EQ(std::count(tree_.directory_reads.begin(), tree_.directory_reads.end(), src),
              step.reads)
        << step.what;
  }
}

// A name looked up on its own gets the DOS name it gets among all the others: whatever the
// order of the lookups, spelled exactly first or listed first, every file has one DOS name.
TEST(DriveNames, NamesGivenOneByOneAgreeWithAListing) {
  const std::vector<std::string> names = {"a.c",        "A.C",    "readme.txt",   "README.TXT",
                                          "Zeta.h",     "lpt1.c", "x~1.c",        "Long Name.c",
                                          "longna~1.c", "b.c",    "Long Name2.c", ".hidden"};
  MemoryTree tree;
  for (const std::string& name : names) tree.file("d/" + name);
  const auto listing = [](platform::Drive& drive) {
    std::vector<std::string> listed;
    const std::uint8_t mask = platform::attribute::hidden;
    for (platform::FindStep step = drive.find_first("D\\*.*", mask); step.error == 0;
         step = drive.find_next(step.position)) {
      listed.push_back(step.entry.name);
    }
    return listed;
  };
  support::OwnMachine listed_first(tree);
  const std::vector<std::string> expected = listing(listed_first.machine.drive);
  // In byte order of the host names.
  EXPECT_EQ(expected, (std::vector<std::string>{
                          "HIDDEN~1", "A.C", "LONGNA~2.C", "LONGNA~3.C", "README.TXT", "ZETA.H",
                          "A~1.C", "B.C", "LONGNA~1.C", "LPT1~1.C", "README~1.TXT", "X~1.C"}));
  for (const std::size_t first : {std::size_t{0}, names.size() / 2, names.size() - 1}) {
    support::OwnMachine one_by_one(tree);
    // Each name spelled exactly, from `first` on, round the list.
    std::vector<std::string> dos_paths;
    for (std::size_t k = 0; k < names.size(); ++k) {
      const std::string& name = names[(first + k) % names.size()];
      dos_paths.push_back(one_by_one.machine.drive.exact_dos_path("d/" + name).value_or("(none)"));
    }
    EXPECT_EQ(listing(one_by_one.machine.drive), expected) << names[first];
    for (std::size_t k = 0; k < names.size(); ++k) {
      const std::string& name = names[(first + k) % names.size()];
      EXPECT_EQ(dos_paths[k], *listed_first.machine.drive.exact_dos_path("d/" + name)) << name;
    }
  }
}

// A host name spelled exactly names that file and no other, through links and dot components;
// a name in another case, a separator at the end or a missing directory names none.
TEST_F(Drive, ExactHostPaths) {
  tree_.directory("Src");
  tree_.file("Src/main.c");
  const std::pair<const char*, const char*> table[] = {
      {"Makefile", "MAKEFILE"},
      // Src comes before src in byte order and keeps the plain name.
      {"src/main.c", "SRC~1\\MAIN.C"},
      {"Src/main.c", "SRC\\MAIN.C"},
      {"sub/deeper/../deeper/x.bas", "SUB\\DEEPER\\..\\DEEPER\\X.BAS"},
      {"sublink/deeper/x.bas", "SUBLINK\\DEEPER\\X.BAS"},
      {"link", "LINK"},
      {"lpt1.txt", "LPT1~1.TXT"},  // a host file, never the printer port
      {"readme.txt", "README~1.TXT"},
      {"README.TXT", "README.TXT"},
      {"makefile", nullptr},
      {"src/main.c/", nullptr},
      {"src//main.c", "SRC~1\\MAIN.C"},
      {"nosuch/main.c", nullptr},
      {"fifo", nullptr},
      {"dangling", nullptr},
      {"sub", nullptr},
      {"..", nullptr},
      {"", nullptr},
  };
  for (const auto& [path, dos] : table) {
    EXPECT_EQ(drive().exact_dos_path(path), dos ? std::optional<std::string>(dos) : std::nullopt)
        << path;
  }
  const std::string absolute = tree_.host("src/main.c");
  EXPECT_EQ(drive().exact_dos_path(absolute), "\\HOME\\ANN\\SRC\\SRC~1\\MAIN.C");
  // The DOS path opens the file it was made for.
  EXPECT_EQ(drive().resolve(*drive().exact_dos_path("Src/main.c")).host_path,
            tree_.host("Src/main.c"));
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
