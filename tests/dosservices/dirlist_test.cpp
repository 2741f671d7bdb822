/*
 * Runs DIRLIST over a tree in memory, a real directory and scripted DOS replies, and checks the
 * parallel lists it fills. The fixture sets a caller's transfer area; a test then adds files,
 * lists a filespec and compares the rows, count and left_out. Rows start at slot 1, and slots
 * without a row must keep the marker they held before the call. To provoke a fault, a ScriptedDos
 * takes the place of the machine's interrupts and fails one numbered request.
 */
#include "dosservices/dirlist.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dosservices/dos_services.h"
#include "platform/dos/data_segment.h"
#include "support/calendar.h"
#include "support/doubles/memory_tree.h"
#include "support/doubles/scripted_dos.h"
#include "support/driver_lists.h"
#include "support/host_tree_at.h"
#include "support/own_machine.h"
#include "support/scoped_part.h"
#include "support/scoped_port.h"
#include "support/temp_dir.h"

namespace {

using platform::DataSegment;
using support::DriverLists;
using support::ListRow;
using support::raw_entry;
using support::ScriptedDos;

// A real directory that is the drive's current one.
struct DriveDirectory : support::TempDir {
  // The base TempDir is complete before this member is initialised, so *this can be handed over
  // here.
  support::HostTreeAt host_tree{*this};
};

// Both overloads must stand before the template that calls them: for support::MemoryTree,
// argument-dependent lookup would not search this unnamed namespace.
platform::HostTree& host_tree_of(support::MemoryTree& tree) { return tree; }
platform::HostTree& host_tree_of(DriveDirectory& directory) { return directory.host_tree; }

// The caller's transfer area in place around each test, over a tree of the kind `Tree`.
template <class Tree>
class Listing : public ::testing::Test {
 protected:
  // With a known address set beforehand, a test can tell whether DIRLIST put the caller's area
  // back.
  void SetUp() override { support::set_host_dta(own_.machine, caller_dta_); }

  // own_ is built over the tree, so tree_ must be declared first; destruction then runs in
  // reverse.
  Tree tree_;
  support::OwnMachine own_{host_tree_of(tree_)};
  const platform::FarAddress caller_dta_{DataSegment::segment, 0x0D00};
  DriverLists lists_;
};

// A tree held in memory, and the real host for what only a real tree shows.
using Dirlist = Listing<support::MemoryTree>;
using DirlistOnTheHost = Listing<DriveDirectory>;

// Scripted entries can hold values such as month 15 or minute 63, which are split and printed as
// they are. Time BF7Dh is 10111 111011 11101 in bits: hour 23, minute 59, seconds dropped. Date
// 1521h is 0001010 1001 00001: year 1980 + 10, month 9, day 1.
TEST_F(Dirlist, DecodesEveryField) {
  ScriptedDos dos{own_.machine};
  dos.entries = std::vector<std::string>{
      raw_entry(0x20, 0xBF7D, 0x1521, 1234, "MAIN.BAS"),
      raw_entry(0x10, 0x0000, 0x0000, 0, "."),
      raw_entry(0x10, 0xFFFF, (20 << 9) | (1 << 5) | 1, 0, ".."),
      raw_entry(0x27, 0x0000, (43 << 9) | (12 << 5) | 31, 0xFFFFFFFF, "MAKEFILE"),
      raw_entry(0x08, 0x0000, 0xFFFF, 0x80000000, std::string("AB.C\0XYZ.Q", 10)),
      raw_entry(0xFF, 0x0000, 0x0000, 0, "ABCDEFGH.XYZQZ"),  // 13 bytes without a NUL
  };
  support::ScopedPart<platform::Interrupts> installed(own_.machine.interrupts, dos);
  lists_.list(own_.doscalls, "*.*");
  EXPECT_EQ(lists_.count, 6);
  // The name splits at its first dot, so ".." has an empty name and the extension ".". It ends at
  // a NUL, which drops XYZ.Q, or after 13 bytes, which leaves 8 + 1 + 4 characters and the
  // extension XYZQ. Sizes are unsigned: FFFFFFFFh is 4294967295, not -1.
  EXPECT_EQ(lists_.rows(), (std::vector<ListRow>{
                               {"MAIN", "BAS", 0x20, 1234, "09-01-90", "23:59"},
                               {"", "", 0x10, 0, "00-00-80", "00:00"},
                               {"", ".", 0x10, 0, "01-01-00", "31:63"},
                               {"MAKEFILE", "", 0x27, 4294967295.0, "12-31-23", "00:00"},
                               {"AB", "C", 0x08, 2147483648.0, "15-31-07", "00:00"},
                               {"ABCDEFGH", "XYZQ", 0xFF, 0, "00-00-80", "00:00"},
                           }));
  EXPECT_TRUE(lists_.untouched_from(7));
  EXPECT_EQ(lists_.row(0), (ListRow{"unset", "unset", -9, -1.0, "unset", "unset"}));
  EXPECT_EQ(support::host_dta(own_.machine), caller_dta_);
}

TEST_F(Dirlist, AtMost256Rows) {
  // The numbers all have four digits, so name order is number order: row 256 is 1000 + 255, and
  // 300 - 256 = 44 are left out.
  for (int i = 0; i < 300; ++i) tree_.file("f" + std::to_string(1000 + i) + ".txt");
  lists_.list(own_.doscalls, "*.TXT");
  EXPECT_EQ(lists_.count, 256);
  EXPECT_EQ(lists_.left_out, 44);
  EXPECT_EQ(lists_.row(1).name, "F1000");
  EXPECT_EQ(lists_.row(256).name, "F1255");
  EXPECT_TRUE(lists_.untouched_from(257));
  EXPECT_EQ(lists_.names[0], "unset");
  EXPECT_EQ(support::host_dta(own_.machine), caller_dta_);

  // Past the 256th entry the scan goes on only to count: the 257th is counted, not stored,
  // and the Find Next after it ends the scan.
  ScriptedDos dos{own_.machine};
  dos.entries = std::vector<std::string>(257, raw_entry(0x20, 0, 0, 1, "X.Y"));
  support::ScopedPart<platform::Interrupts> installed(own_.machine.interrupts, dos);
  DriverLists lists;
  lists.list(own_.doscalls, "*.*");
  EXPECT_EQ(lists.count, 256);
  EXPECT_EQ(lists.left_out, 1);
  const std::vector<int> functions = dos.functions();
  // Find First gives entry 1, 256 Find Nexts give entries 2 to 257, and one more finds nothing.
  EXPECT_EQ(std::count(functions.begin(), functions.end(), 0x4F), 257);
  EXPECT_TRUE(lists.untouched_from(257));

  // Exactly 256 leave nothing out.
  dos.entries = std::vector<std::string>(256, raw_entry(0x20, 0, 0, 1, "X.Y"));
  DriverLists full;
  full.list(own_.doscalls, "*.*");
  EXPECT_EQ(full.count, 256);
  EXPECT_EQ(full.left_out, 0);
}

TEST_F(Dirlist, ShortListsAreNeverWrittenPastTheirEnd) {
  tree_.file("a.txt");
  tree_.file("b.txt");
  tree_.file("c.txt");
  // The shortest list sets the limit: three slots less the unused slot 0 make two rows. Although
  // sizes has 513 slots, its slot 3 stays as it was, because a third row would run past the other
  // five lists.
  std::array<std::string, 3> names, extensions, dates, times;
  std::array<std::int16_t, 3> attributes{};
  std::array<double, 513> sizes{};
  std::int16_t count = 0;
  std::int32_t left_out = -1;
  dosservices::DIRLIST(own_.doscalls, "*.TXT", names, extensions, attributes, sizes, dates, times,
                       count, left_out);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(left_out, 1);
  EXPECT_EQ(names[2], "B");
  EXPECT_EQ(sizes[3], 0.0);
}

// Lists of 257 slots that take room as rows come get the rows, the count and the matches left
// out that the driver's lists of 513 get, and take room for no row they were not given.
TEST_F(Dirlist, GrowingListsGetTheRowsOfFixedOnes) {
  for (int i = 0; i < 300; ++i) tree_.file("f" + std::to_string(1000 + i) + ".txt");
  tree_.file("main.bas", "ten bytes!");
  tree_.directory("sub");
  struct Case {
    std::string filespec;
    std::int16_t count;  // DriverLists::unset_count: not written
    std::int32_t left_out;
  };
  // An empty match and a missing directory look alike to the caller: left_out becomes 0 and count
  // keeps its earlier value, so it must be set before the call.
  const Case cases[] = {
      {"*.TXT", 256, 44},
      {"MAIN.BAS", 1, 0},
      {"F1299.TXT", 1, 0},
      {"*.*", 256, 48},  // with "." and "..": 304 entries
      {"*.NONE", DriverLists::unset_count, 0},
      {"NOSUCH\\*.*", DriverLists::unset_count, 0},
  };
  for (const Case& c : cases) {
    DriverLists fixed;
    fixed.list(own_.doscalls, c.filespec);
    dosservices::SlotList<std::string> names(257), extensions(257), dates(257), times(257);
    dosservices::SlotList<std::int16_t> attributes(257);
    dosservices::SlotList<double> sizes(257);
    std::int16_t count = DriverLists::unset_count;
    std::int32_t left_out = -1;
    dosservices::DIRLIST(own_.doscalls, c.filespec, names, extensions, attributes, sizes, dates,
                         times, count, left_out);
    EXPECT_EQ(count, c.count) << c.filespec;
    EXPECT_EQ(fixed.count, c.count) << c.filespec;
    EXPECT_EQ(left_out, c.left_out) << c.filespec;
    EXPECT_EQ(fixed.left_out, c.left_out) << c.filespec;
    const std::size_t rows = count > 0 ? static_cast<std::size_t>(count) : 0;
    for (std::size_t i = 1; i <= rows; ++i) {
      EXPECT_EQ((ListRow{names[i], extensions[i], attributes[i], sizes[i], dates[i], times[i]}),
                fixed.row(i))
          << c.filespec << " row " << i;
    }
    // The range covers slot 0 and one slot for each row: one match makes 2, and 256 rows make 257.
    EXPECT_EQ(static_cast<std::size_t>(std::distance(names.begin(), names.end())), rows + 1)
        << c.filespec;
    EXPECT_EQ(static_cast<std::size_t>(std::distance(sizes.begin(), sizes.end())), rows + 1)
        << c.filespec;
  }
}

// Every request of a scan of three files fails once, by an error the module trap catches: no
// rows, the count untouched, the transfer area restored.
TEST_F(Dirlist, AnErrorInAnyRequestRestoresTheTransferArea) {
  tree_.file("one.txt");
  tree_.file("two.txt");
  tree_.file("three.txt");
  const std::size_t requests = 10;  // 2F 1A 4E 1A 4F 1A 4F 1A 4F, then the restore 1A
  // Request 10, the restore, is not made to fail, as no request after it could put the area back.
  for (std::size_t failing = 1; failing < requests; ++failing) {
    ScriptedDos dos{own_.machine};
    dos.fail_request = static_cast<int>(failing);
    dos.failure = ScriptedDos::Failure::throw_bad_alloc;
    support::ScopedPart<platform::Interrupts> installed(own_.machine.interrupts, dos);
    DriverLists lists;
    lists.list(own_.doscalls, "*.TXT");
    EXPECT_EQ(own_.doscalls.TRAPERR, 14) << failing;
    // This holds even when request 9 fails, after all three files were found: rows reach the lists
    // only once the scan is over.
    EXPECT_TRUE(lists.untouched()) << failing;
    EXPECT_EQ(support::host_dta(own_.machine), caller_dta_) << failing;
    // If request 1 fails, the caller's address is not yet known and there is nothing to restore.
    // After a later failure exactly one more request follows, the restore: failing at 4 makes 5.
    EXPECT_EQ(dos.requests.size(), failing == 1 ? 1 : failing + 1) << failing;
  }
}

TEST_F(Dirlist, FailedFindsEndTheScan) {
  tree_.file("one.txt");
  tree_.file("two.txt");
  struct Case {
    int failing;
    std::uint16_t code;
    std::int16_t count;  // DriverLists::unset_count: not written
  };
  // Request 3 is Find First and request 5 the first Find Next. A failure reported by the carry
  // flag, with code 3 (path not found) or 18 (no more files), ends the scan without a trapped
  // error; at request 5 the entry already found stays as a row.
  const Case table[] = {
      {3, 3, DriverLists::unset_count}, {3, 18, DriverLists::unset_count}, {5, 18, 1}};
  for (const Case& c : table) {
    ScriptedDos dos{own_.machine};
    dos.fail_request = c.failing;
    dos.failure = ScriptedDos::Failure::carry;
    dos.failure_code = c.code;
    support::ScopedPart<platform::Interrupts> installed(own_.machine.interrupts, dos);
    DriverLists lists;
    lists.list(own_.doscalls, "*.TXT");
    EXPECT_EQ(own_.doscalls.TRAPERR, 0);
    EXPECT_EQ(lists.count, c.count) << c.failing;
    EXPECT_TRUE(lists.untouched_from(static_cast<std::size_t>(std::max<int>(c.count, 0)) + 1));
    EXPECT_EQ(support::host_dta(own_.machine), caller_dta_) << c.failing;
  }
}

TEST_F(Dirlist, NothingToListWritesNothing) {
  tree_.file("notes.txt");
  tree_.directory("sub");
  // In turn: no match, a missing directory, blanks, a file used as a directory, a wildcard in the
  // directory part, another drive, and a directory with no name after it.
  for (const char* filespec :
       {"*.BAS", "NOSUCH\\*.*", "   ", "NOTES.TXT\\*.*", "S*\\*.*", "D:*.*", "SUB\\"}) {
    DriverLists lists;
    lists.list(own_.doscalls, filespec);
    EXPECT_TRUE(lists.untouched()) << filespec;
    EXPECT_EQ(own_.doscalls.TRAPERR, 0) << filespec;
    EXPECT_EQ(support::host_dta(own_.machine), caller_dta_) << filespec;
  }
}

// A directory the host refuses to read, as an unprivileged user meets it.
TEST_F(DirlistOnTheHost, AnUnreadableDirectoryWritesNothing) {
  tree_.directory("locked");
  tree_.file("locked/secret.txt");
  // This gives the tree mode 0755, so that a child running as another user can still pass through
  // it to locked.
  std::filesystem::permissions(tree_.path(), std::filesystem::perms::all &
                                                 ~std::filesystem::perms::others_write &
                                                 ~std::filesystem::perms::group_write);
  // Mode 0311 grants search but not read: locked can be passed through, but its entries cannot be
  // listed.
  ASSERT_EQ(chmod(tree_.host("locked").c_str(), 0311), 0);
  const std::string filespec = tree_.host("locked") + "/*.*";
  // Root rights once given up do not come back, so a child gives them up and the later tests keep
  // theirs. Its exit status tells the outcome: 0 as expected, 1 a wrong result, 2 directory still
  // readable, 3 change of user failed.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group goes first: after setuid the process would no longer have the right to change it.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    if (access(tree_.host("locked").c_str(), R_OK) == 0) _exit(2);  // still readable
    DriverLists lists;
    lists.list(own_.doscalls, filespec);
    _exit(lists.untouched() && support::host_dta(own_.machine) == caller_dta_ ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A real tree lists what drive C: shows of it.
TEST_F(DirlistOnTheHost, ListsARealTree) {
  tree_.directory("src/lib");
  tree_.file("src/main.c", "int main() {}\n");
  tree_.file("src/LongFileName.cpp", std::string(70000, 'x'));
  tree_.file("src/readme.txt", "1234");
  tree_.file("src/README.TXT");
  tree_.file("src/.config");
  tree_.file("src/lpt1.txt");
  tree_.file("src/LPT1");
  tree_.file("src/Makefile", "all:\n");
  // Without write permission the attribute is 21h, the archive bit 20h plus the read-only bit 01h.
  ASSERT_EQ(chmod(tree_.host("src/Makefile").c_str(), 0444), 0);
  ASSERT_EQ(mkfifo(tree_.host("src/pipe").c_str(), 0600), 0);
  const time_t when = support::local_time(1990, 9, 1, 14, 5, 0);
  // The times are set after the last entry is made, because creating an entry in src changes the
  // time of src itself.
  for (const char* file :
       {"src", "src/lib", "src/main.c", "src/LongFileName.cpp", "src/readme.txt", "src/README.TXT",
        "src/.config", "src/lpt1.txt", "src/LPT1", "src/Makefile"}) {
    tree_.set_mtime(file, when);
  }
  tree_.set_mtime("src/main.c", support::local_time(2023, 12, 31, 23, 59, 30));
  tree_.set_mtime("", support::local_time(2001, 2, 3, 4, 5, 6));  // the tree: ".." of src

  lists_.list(own_.doscalls, "src\\*.*");
  // After "." and ".." the rows follow the byte order of the host names, capitals before small
  // letters. README.TXT therefore comes before readme.txt and keeps its name, while the other
  // becomes README~1. LPT1 names the printer, with or without an extension, so both such files get
  // ~1. The leading dot of .config adds the hidden bit: 20h + 02h = 22h. The pipe has no row.
  EXPECT_EQ(lists_.rows(), (std::vector<ListRow>{
                               {"", "", 0x10, 0, "09-01-90", "14:05"},
                               {"", ".", 0x10, 0, "02-03-01", "04:05"},
                               {"CONFIG~1", "", 0x22, 0, "09-01-90", "14:05"},
                               {"LPT1~1", "", 0x20, 0, "09-01-90", "14:05"},
                               {"LONGFI~1", "CPP", 0x20, 70000, "09-01-90", "14:05"},
                               {"MAKEFILE", "", 0x21, 5, "09-01-90", "14:05"},
                               {"README", "TXT", 0x20, 0, "09-01-90", "14:05"},
                               {"LIB", "", 0x10, 0, "09-01-90", "14:05"},
                               {"LPT1~1", "TXT", 0x20, 0, "09-01-90", "14:05"},
                               {"MAIN", "C", 0x20, 14, "12-31-23", "23:59"},
                               {"README~1", "TXT", 0x20, 4, "09-01-90", "14:05"},
                           }));
  EXPECT_TRUE(lists_.untouched_from(12));
  EXPECT_EQ(support::host_dta(own_.machine), caller_dta_);

  // A listed name finds its entry again, and so does the long host name.
  DriverLists again;
  // The short name exists only in the listing, so it has to lead back to the same file; the 70000
  // bytes identify it.
  again.list(own_.doscalls, "SRC\\LONGFI~1.CPP");
  EXPECT_EQ(again.count, 1);
  EXPECT_EQ(again.sizes[1], 70000);
  DriverLists by_host_name;
  by_host_name.list(own_.doscalls, "src/longfilename.cpp");
  EXPECT_EQ(by_host_name.names[1], "LONGFI~1");
}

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
