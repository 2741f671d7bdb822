#include "dosservices/dirscan.h"

#include <gtest/gtest.h>

#include <set>

#include "dosservices/dos_services.h"
#include "platform/dos/data_segment.h"
#include "support/doubles/memory_tree.h"
#include "support/doubles/scripted_dos.h"
#include "support/own_machine.h"
#include "support/scoped_part.h"
#include "support/scoped_port.h"

namespace {

using platform::DataSegment;
using support::ScriptedDos;

class Dirscan : public ::testing::Test {
 protected:
  void SetUp() override {
    tree_.file("one.txt");
    tree_.file("two.txt");
    tree_.file("three.txt");
    support::set_host_dta(own_.machine, caller_dta_);
  }

  std::int16_t scan(std::string_view filespec) {
    std::int16_t count = -1;
    dosservices::DIRSCAN(module_, filespec, module_.ENTRYLIST, count);
    return count;
  }

  support::MemoryTree tree_;
  support::OwnMachine own_{tree_};
  dosservices::DosServices& module_ = own_.doscalls;
  const platform::FarAddress caller_dta_{DataSegment::segment, 0x0C00};
  ScriptedDos dos_{own_.machine};
  support::ScopedPart<platform::Interrupts> installed_{own_.machine.interrupts, dos_};
};

// Each request gets a block cleared of what the previous one set; FINDBUF is registered again
// before every Find Next, and the caller's transfer area comes back at the end.
TEST_F(Dirscan, RequestsAndTheirBlocks) {
  EXPECT_EQ(scan("*.TXT"), 3);
  EXPECT_EQ(module_.TRAPERR, 0);
  EXPECT_EQ(dos_.functions(),
            (std::vector<int>{0x2F, 0x1A, 0x4E, 0x1A, 0x4F, 0x1A, 0x4F, 0x1A, 0x4F, 0x1A}));
  for (std::size_t i = 0; i < dos_.requests.size(); ++i) {
    const platform::Registers& r = dos_.requests[i];
    EXPECT_EQ(r.ax & 0xFF, 0) << i;
    EXPECT_EQ(r.bx, 0) << i;
    EXPECT_EQ(r.cx, (r.ax >> 8) == 0x4E ? 0xFF : 0) << i;
    EXPECT_EQ(r.bp | r.si | r.di | r.flags, 0) << i;
    EXPECT_EQ(r.ds, DataSegment::segment) << i;
    EXPECT_EQ(r.es, DataSegment::segment) << i;
    if ((r.ax >> 8) == 0x1A && i + 1 < dos_.requests.size()) {
      EXPECT_EQ(r.dx, dosservices::FINDBUF(module_).offset()) << i;
    }
  }
  EXPECT_EQ(dos_.requests.back().dx, caller_dta_.offset);
  EXPECT_EQ(support::host_dta(own_.machine), caller_dta_);
  const std::string entry = module_.ENTRYLIST[1];
  EXPECT_EQ(entry.size(), dosservices::direntry_size);
  EXPECT_EQ(entry.substr(9, 8), std::string("ONE.TXT") + '\0');
}

TEST_F(Dirscan, FindbufIsBlankAtTheStartOfEveryScan) {
  own_.machine.segment.write(dosservices::FINDBUF(module_).offset(), std::string(128, 'x'));
  EXPECT_EQ(scan("*.NONE"), 0);
  EXPECT_EQ(dosservices::FINDBUF(module_).read(), std::string(128, ' '));
}

// The search text gets one NUL, unless it already ends in one.
TEST_F(Dirscan, SearchTextEndsInExactlyOneAddedNul) {
  struct Case {
    std::string filespec;
    std::string searched;  // the first bytes at ds:dx of Find First
  };
  const Case table[] = {
      {"A", std::string("A\0Z", 3)},
      {std::string("A\0", 2), std::string("A\0Z", 3)},
      {std::string("A\0\0", 3), std::string("A\0\0", 3)},
      {"", std::string("\0ZZ", 3)},
  };
  for (const Case& c : table) {
    scan("ZZZZZZZZ");
    dos_.requests.clear();
    scan(c.filespec);
    ASSERT_EQ(dos_.functions().at(2), 0x4E);
    EXPECT_EQ(own_.machine.segment.read(dos_.requests[2].dx, 3), c.searched);
  }
}

TEST_F(Dirscan, StopsStoringWhenTheListIsFullAndCountsTheRest) {
  std::vector<std::string> small(3);
  std::int16_t count = -1;
  std::int32_t left_out = -1;
  dosservices::DIRSCAN(module_, "*.TXT", small, count, left_out);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(left_out, 1);
  EXPECT_TRUE(small[0].empty());
  EXPECT_EQ(support::host_dta(own_.machine), caller_dta_);

  std::vector<std::string> none(1);
  dosservices::DIRSCAN(module_, "*.TXT", none, count, left_out);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(left_out, 3);
  dosservices::DIRSCAN(module_, "*.NONE", small, count, left_out);
  EXPECT_EQ(left_out, 0);
}

// A scan takes the host's status once of each match it stores, and of no match it only counts
// nor of any entry that does not match: 256 of a directory of 300 matches and 50 others.
TEST_F(Dirscan, TakesTheStatusOnlyOfTheMatchesItStores) {
  for (int i = 0; i < 300; ++i) tree_.file("f" + std::to_string(1000 + i) + ".txt");
  for (int i = 0; i < 50; ++i) tree_.file("g" + std::to_string(1000 + i) + ".txt");
  tree_.status_requests.clear();
  std::int16_t count = -1;
  std::int32_t left_out = -1;
  dosservices::DIRSCAN(module_, "F*.TXT", module_.ENTRYLIST, count, left_out);
  EXPECT_EQ(count, 256);
  EXPECT_EQ(left_out, 44);
  std::set<std::string> matches;
  std::size_t others = 0;
  for (const std::string& path : tree_.status_requests) {
    if (path.starts_with(tree_.host("f"))) {
      EXPECT_TRUE(matches.insert(path).second) << path;
    } else {
      others += path.starts_with(tree_.host("g"));
    }
  }
  // The 256 stored, and the first that found no slot, which Find Next handed out.
  EXPECT_EQ(matches.size(), 257u);
  EXPECT_FALSE(matches.contains(tree_.host("f1258.txt")));
  EXPECT_EQ(others, 0u);
  EXPECT_EQ(module_.ENTRYLIST[256].substr(9, 10), std::string("F1255.TXT") + '\0');
  EXPECT_EQ(support::host_dta(own_.machine), caller_dta_);
}

// The matches past the last slot are counted from the search's own read of the directory:
// the printer port's own file is not among them, and the search has ended afterwards.
TEST_F(Dirscan, CountsTheRestWithoutThePortsOwnFile) {
  for (int i = 0; i < 5; ++i) tree_.file("f" + std::to_string(1000 + i) + ".txt");
  const support::ScopedPort port(own_.machine.port, "f1003.txt");
  std::vector<std::string> small(3);
  std::int16_t count = -1;
  std::int32_t left_out = -1;
  dosservices::DIRSCAN(module_, "F*.TXT", small, count, left_out);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(left_out, 2);  // F1002 and F1004
  // FINDBUF still holds the search's place; a Find Next from there finds nothing more.
  support::set_host_dta(
      own_.machine,
      {DataSegment::segment, static_cast<std::uint16_t>(dosservices::FINDBUF(module_).offset())});
  platform::Registers next;
  next.ax = 0x4F00;
  own_.machine.interrupts->interrupt(0x21, next);
  EXPECT_TRUE(next.flags & platform::carry_flag);
  EXPECT_EQ(next.ax, 18);
}

}  // namespace
