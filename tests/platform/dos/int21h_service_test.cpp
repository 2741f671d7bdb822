// Directory search through interrupt 21h, over a tree held in memory.

#include <gtest/gtest.h>

#include <ctime>
#include <map>

#include "platform/dos/data_segment.h"
#include "platform/dos/registers.h"
#include "support/calendar.h"
#include "support/doubles/dos_requests.h"
#include "support/doubles/memory_tree.h"
#include "support/doubles/scripted_dos.h"
#include "support/own_machine.h"
#include "support/scoped_port.h"

namespace {

using platform::DataSegment;
using platform::Registers;
using support::failed;
using support::local_time;
using support::MemoryTree;

// Drives the directory search of interrupt 21h with raw register calls and checks what it leaves
// in the transfer area and in AX. A fixture builds a small host tree in memory, a machine over
// that tree, and the request helper that owns the offsets of the search string and the transfer
// area. The search helper writes the filespec, issues Find First, then repeats Find Next, turning
// the transfer area into a row after each success, until a request fails. Tests that change the
// host between two requests, or move the transfer area, issue the calls themselves, because that
// helper runs a search to its end.
struct Row {
  std::string name;
  int attribute;
  std::uint16_t time;
  std::uint16_t date;
  std::uint32_t size;
};

// Goes through unsigned char because a plain char may be signed: a byte such as 0xBF would
// otherwise widen to a negative value and set the high bits of the words assembled from it.
unsigned byte(const std::string& area, std::size_t i) {
  return static_cast<unsigned char>(area[i]);
}

// Decodes the part of the 43-byte area that describes the entry: attribute at 21, time at 22, date
// at 24, size at 26, each low byte first, and a name from 30 that ends at its NUL. The area must
// reach past offset 30.
Row row_of(const std::string& area) {
  return {area.substr(30, area.find('\0', 30) - 30), static_cast<int>(byte(area, 21)),
          static_cast<std::uint16_t>(byte(area, 22) | byte(area, 23) << 8),
          static_cast<std::uint16_t>(byte(area, 24) | byte(area, 25) << 8),
          byte(area, 26) | byte(area, 27) << 8 | byte(area, 28) << 16 | byte(area, 29) << 24};
}

struct Search {
  std::vector<Row> rows;
  std::uint16_t error = 0;  // the code of the request that ended the search
};

// Find First and Find Next until one fails, with the transfer area in the tests' own place.
Search search_in(support::DosRequests& requests, std::string_view filespec, std::uint8_t mask) {
  platform::Machine& machine = requests.machine;
  // The caller's transfer area is put back at the end, so a search leaves the machine's address as
  // it was.
  const platform::FarAddress saved = support::host_dta(machine);
  support::set_host_dta(machine, {DataSegment::segment, requests.area});
  machine.segment.write(requests.search, std::string(filespec) + '\0');
  Search result;
  Registers r = requests.dos(0x4E00, mask, requests.search);
  while (!failed(r)) {
    // The row has to be copied out before the next request, since Find Next writes its entry over
    // the same area.
    result.rows.push_back(row_of(machine.segment.read(requests.area, 43)));
    r = requests.dos(0x4F00);
  }
  // With no rows this is Find First's own error, such as 2 or 3; after at least one row it is the
  // code Find Next ended with, 18 in these tests.
  result.error = r.ax;
  support::set_host_dta(machine, saved);
  return result;
}

std::vector<std::string> names(const Search& s) {
  std::vector<std::string> result;
  for (const Row& row : s.rows) result.push_back(row.name);
  return result;
}

class HostDos : public ::testing::Test {
 protected:
  // The names are picked for their cases: mixed case for byte order, a leading dot for the hidden
  // attribute, a long name for an alias, and lpt1 for a clash with a device. The FIFO and the
  // dangling link must stay out of the results.
  void SetUp() override {
    tree_.directory("sub/inner");
    tree_.file("sub/b.txt", "hello");
    tree_.file("sub/A.TXT");
    tree_.file("sub/Zeta", "12345678");
    tree_.file("sub/alpha.c");
    tree_.file("sub/.dot");
    tree_.file("sub/LongFileName.cpp");
    tree_.file("sub/inner/lpt1");
    tree_.set_read_only("sub/A.TXT");
    tree_.special("sub/fifo");
    tree_.link("sub/link", "Zeta");
    tree_.link("sub/dangling", "nowhere");
    tree_.set_mtime("sub/b.txt", local_time(1990, 9, 1, 23, 59, 58));
  }

  // The default mask has the hidden and directory bits set, so a test that gives no mask sees
  // those entries as well.
  Search search(std::string_view filespec, std::uint8_t mask = 0xFF) {
    return search_in(requests_, filespec, mask);
  }
  Registers dos(std::uint16_t ax, std::uint16_t cx = 0, std::uint16_t dx = 0) {
    return requests_.dos(ax, cx, dx);
  }
  platform::DataSegment& segment() { return own_.machine.segment; }
  platform::FarAddress host_dta() { return support::host_dta(own_.machine); }
  void set_host_dta(platform::FarAddress address) { support::set_host_dta(own_.machine, address); }

  // Declaration order matters here: the machine is built over the tree, the requests over the
  // machine, and the two offsets are read from the requests.
  MemoryTree tree_{"/tmp/pbmemory"};
  support::OwnMachine own_{tree_};
  support::DosRequests requests_{own_.machine};
  const std::uint16_t search_offset = requests_.search;
  const std::uint16_t area_offset = requests_.area;
};

TEST_F(HostDos, OrderDotEntriesFirstThenHostNameByteOrder) {
  const Search all = search("SUB\\*.*");
  // Upper case sorts before lower case in the host names, so Zeta precedes alpha.c although ZETA
  // would follow ALPHA.C by DOS name. The leading dot of .dot puts it ahead of A.TXT.
  EXPECT_EQ(names(all), (std::vector<std::string>{".", "..", "DOT~1", "A.TXT", "LONGFI~1.CPP",
                                                  "ZETA", "ALPHA.C", "B.TXT", "INNER", "LINK"}));
  EXPECT_EQ(all.error, 18);

  // The root has no parent, so its listing must hold no dot entries. The check for rows comes
  // first because the loop would pass on an empty result.
  const Search root = search("C:\\*.*");
  ASSERT_FALSE(root.rows.empty());
  for (const Row& row : root.rows) EXPECT_NE(row.name.front(), '.') << row.name;
}

TEST_F(HostDos, AttributeFilterAndBytes) {
  struct Case {
    std::uint8_t mask;
    std::vector<std::string> names;
  };
  // Hidden (0x02) and directory (0x10) bits add entries to the plain files. Read-only and archive
  // (0x21) change nothing: A.TXT is already found with mask 0.
  const Case table[] = {
      {0x00, {"A.TXT", "LONGFI~1.CPP", "ZETA", "ALPHA.C", "B.TXT", "LINK"}},
      {0x21, {"A.TXT", "LONGFI~1.CPP", "ZETA", "ALPHA.C", "B.TXT", "LINK"}},
      {0x02, {"DOT~1", "A.TXT", "LONGFI~1.CPP", "ZETA", "ALPHA.C", "B.TXT", "LINK"}},
      {0x10, {".", "..", "A.TXT", "LONGFI~1.CPP", "ZETA", "ALPHA.C", "B.TXT", "INNER", "LINK"}},
  };
  for (const Case& c : table) EXPECT_EQ(names(search("sub/*.*", c.mask)), c.names) << int{c.mask};

  std::map<std::string, int> attributes;
  for (const Row& row : search("SUB\\*.*").rows) attributes[row.name] = row.attribute;
  // The bits add up: 0x21 is read-only 0x01 plus archive 0x20, and 0x22 is hidden 0x02 plus
  // archive. LINK shows the attribute of a plain file, as its target is one.
  const std::map<std::string, int> expected = {
      {".", 0x10},    {"..", 0x10},      {"DOT~1", 0x22}, {"A.TXT", 0x21}, {"LONGFI~1.CPP", 0x20},
      {"ZETA", 0x20}, {"ALPHA.C", 0x20}, {"B.TXT", 0x20}, {"INNER", 0x10}, {"LINK", 0x20},
  };
  EXPECT_EQ(attributes, expected);
}

TEST_F(HostDos, FindDataAreaByteForByte) {
  const Search one = search("SUB\\B.TXT");
  ASSERT_EQ(one.rows.size(), 1u);
  EXPECT_EQ(one.error, 18);
  // Reads the area after the search has ended, so this also requires the failing Find Next to
  // leave the last entry's bytes in place.
  const std::string area = segment().read(area_offset, 43);
  // The date is (1990 - 1980) << 9 | 9 << 5 | 1 = 0x1521, and the time is 23 << 11 | 59 << 5 | 58
  // / 2 = 0xBF7D, with seconds kept in steps of two.
  EXPECT_EQ(area.substr(21), support::raw_entry(0x20, 0xBF7D, 0x1521, 5, "B.TXT"));
}

TEST_F(HostDos, SizesAndTimesFromTheHost) {
  tree_.file("big");
  tree_.set_size("big", 0x100000005LL);
  tree_.file("old");
  tree_.set_mtime("old", local_time(1975, 5, 5, 5, 5, 5));
  tree_.file("late");
  tree_.set_mtime("late", local_time(2200, 1, 1, 0, 0, 0));
  const Search found = search("*");
  ASSERT_EQ(names(found), (std::vector<std::string>{".", "..", "BIG", "LATE", "OLD", "SUB"}));
  // A size beyond 32 bits is held at the largest value; cutting it to its low half would give 5.
  EXPECT_EQ(found.rows[2].size, 0xFFFFFFFFu);
  // The year field has seven bits and ends at 1980 + 127 = 2107, so the year 2200 is held at 127
  // << 9 | 12 << 5 | 31, which is 31 December 2107.
  EXPECT_EQ(found.rows[3].date, 0xFF9F);
  EXPECT_EQ(found.rows[3].time, 0xBF40);
  // Times before 1980 become the first date the format can hold: 0 << 9 | 1 << 5 | 1 = 0x0021, at
  // midnight.
  EXPECT_EQ(found.rows[4].date, 0x0021);
  EXPECT_EQ(found.rows[4].time, 0);
  EXPECT_EQ(found.rows[5].size, 0u);  // a directory
  EXPECT_EQ(search("SUB\\ZETA").rows.at(0).size, 8u);
}

TEST_F(HostDos, NamesASearchFinds) {
  struct Case {
    std::string filespec;
    std::vector<std::string> names;
  };
  // A pattern ending in a point takes only names without an extension, which leaves out ALPHA.C.
  // The host file lpt1 is reached by its alias LPT1~1, since the plain name means the device.
  const Case table[] = {
      {"sub\\longfilename.cpp", {"LONGFI~1.CPP"}},  // a host name typed in full
      {"SUB\\LONGFI~1.CPP", {"LONGFI~1.CPP"}},
      {"sub/alpha.c", {"ALPHA.C"}},
      {"SUB\\?.TXT", {"A.TXT", "B.TXT"}},
      {"SUB\\*.", {".", "..", "DOT~1", "ZETA", "INNER", "LINK"}},
      {"SUB\\.", {"."}},
      {"SUB\\..", {".."}},
      {"SUB\\INNER\\..\\Z*", {"ZETA"}},
      {"SUB\\INNER\\LPT1~1", {"LPT1~1"}},
      {"C:SUB\\Z*", {"ZETA"}},
      {tree_.host("sub/Z*"), {"ZETA"}},
  };
  for (const Case& c : table) EXPECT_EQ(names(search(c.filespec)), c.names) << c.filespec;
}

// A name without wildcards finds one entry at most: its DOS name first, then the host name
// exactly as typed, then the host name in any case (the first in byte order).
TEST_F(HostDos, ANameWithoutWildcardsFindsOneEntry) {
  for (const char* name : {"README.TXT", "Readme.txt", "readme.txt", "LONGFILENAME.C",
                           "LongFileName.c", "longfilename.c", "x.tar.gz"}) {
    tree_.file(std::string("case/") + name);
  }
  struct Case {
    const char* filespec;
    std::vector<std::string> names;
  };
  // In byte order README.TXT comes first and keeps its name, Readme.txt gets ~1 and readme.txt ~2.
  // Typing readme.txt therefore yields README.TXT, the DOS name winning over the exact host name.
  // longFILEname.C matches no host name exactly, so the first of the three in byte order,
  // LONGFI~1.C, answers.
  const Case table[] = {
      {"CASE\\readme.txt", {"README.TXT"}},
      {"CASE\\Readme.txt", {"README.TXT"}},
      {"CASE\\README~2.TXT", {"README~2.TXT"}},
      {"CASE\\longfilename.c", {"LONGFI~3.C"}},
      {"CASE\\LongFileName.c", {"LONGFI~2.C"}},
      {"CASE\\longFILEname.C", {"LONGFI~1.C"}},
      {"CASE\\x.tar.gz", {"XTAR~1.GZ"}},
      {"CASE\\README.*", {"README.TXT"}},
      {"CASE\\README?.TXT", {"README.TXT"}},
      {"CASE\\*.*.*", {}},  // a second point: DOS's find fails it
      {"CASE\\README.TXT.*", {}},
  };
  for (const Case& c : table) EXPECT_EQ(names(search(c.filespec)), c.names) << c.filespec;
}

TEST_F(HostDos, SearchErrors) {
  struct Case {
    const char* filespec;
    std::uint16_t error;
  };
  // Code 2 means the directory was reached but nothing in it can be handed out, device names
  // included. Code 3 means the directory part itself fails: missing, holding a wildcard, naming a
  // file, on another drive, or climbing above the root.
  const Case table[] = {
      {"SUB\\NOSUCH.TXT", 2}, {"SUB\\*.XYZ", 2}, {"SUB\\", 2},           {"SUB\\FIFO", 2},
      {"SUB\\DANGLING", 2},   {"LPT1", 2},       {"SUB\\PRN.*", 2},      {"SUB\\INNER\\LPT1", 2},
      {"NOSUCH\\*.*", 3},     {"S*\\*.*", 3},    {"SUB\\B.TXT\\*.*", 3}, {"D:*.*", 3},
      {"\\..\\*.*", 3},
  };
  for (const Case& c : table) {
    const Search s = search(c.filespec);
    EXPECT_TRUE(s.rows.empty()) << c.filespec;
    EXPECT_EQ(s.error, c.error) << c.filespec;
  }
  // Find Next from a transfer area that no Find First filled.
  set_host_dta({DataSegment::segment, area_offset});
  segment().write(area_offset, std::string(43, ' '));
  const Registers next = dos(0x4F00);
  EXPECT_TRUE(failed(next));
  EXPECT_EQ(next.ax, 18);
}

TEST_F(HostDos, ScansNeverShowThePrinterFile) {
  // The port must stay in scope during the search: it makes sub/b.txt the printer's file, which is
  // what removes B.TXT from the matches.
  support::ScopedPort port(own_.machine.port, "sub/b.txt");
  EXPECT_EQ(names(search("SUB\\*.TXT")), (std::vector<std::string>{"A.TXT"}));
}

// A search hands out what the host has when Find Next asks: an entry gone since Find First is
// passed over, one that turned into a FIFO too, and the sizes are those of that moment.
TEST_F(HostDos, FindNextTakesTheHostAsItIsThen) {
  set_host_dta({DataSegment::segment, area_offset});
  segment().write(search_offset, std::string("SUB\\*.C*") + '\0');
  tree_.file("sub/beta.c");
  tree_.file("sub/gamma.c");
  tree_.file("sub/delta.c");
  // The order of steps is the test: Find First must succeed before the tree changes. Of the names
  // still to come, alpha.c is removed, beta.c becomes a FIFO and delta.c grows to 4 bytes, leaving
  // DELTA.C and GAMMA.C.
  ASSERT_FALSE(failed(dos(0x4E00, 0xFF, search_offset)));
  EXPECT_EQ(row_of(segment().read(area_offset, 43)).name, "LONGFI~1.CPP");
  tree_.remove("sub/alpha.c");
  tree_.remove("sub/beta.c");
  tree_.special("sub/beta.c");
  tree_.file("sub/delta.c", "1234");
  std::vector<Row> rows;
  for (Registers r = dos(0x4F00); !failed(r); r = dos(0x4F00)) {
    rows.push_back(row_of(segment().read(area_offset, 43)));
  }
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].name, "DELTA.C");
  EXPECT_EQ(rows[0].size, 4u);
  EXPECT_EQ(rows[1].name, "GAMMA.C");
  set_host_dta(platform::default_dta);
}

TEST_F(HostDos, TransferAreaAddresses) {
  const platform::FarAddress saved = host_dta();
  set_host_dta({0x1234, 0x5678});
  // The address comes back as a pair, segment in ES and offset in BX; two different values show up
  // a swap.
  const Registers get = dos(0x2F00);
  EXPECT_EQ(get.es, 0x1234);
  EXPECT_EQ(get.bx, 0x5678);
  // A transfer area outside the data segment cannot be written.
  segment().write(search_offset, std::string("*.*") + '\0');
  // The pattern would match entries in the tree, so error 9 comes from the transfer area and not
  // from the search.
  const Registers find = dos(0x4E00, 0xFF, search_offset);
  EXPECT_TRUE(failed(find));
  EXPECT_EQ(find.ax, 9);
  set_host_dta(saved);
  EXPECT_EQ(platform::default_dta, (platform::FarAddress{DataSegment::segment, 0x80}));
}

}  // namespace
