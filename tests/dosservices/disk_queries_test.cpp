/*
 * Checks the queries for a drive's current directory, its letter and its disk space against a tree
 * in memory, the real host and interrupt doubles with fixed replies. A drive that is refused gives
 * a marked result, the empty text or -1 sectors. An error thrown while a directory or letter is
 * being fetched is caught instead: TRAPERR is set and the result of the previous call comes back.
 */
#include "dosservices/disk_queries.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "dosservices/dos_services.h"
#include "platform/tree/host_tree.h"
#include "support/doubles/memory_tree.h"
#include "support/doubles/scripted_dos.h"
#include "support/host_tree_at.h"
#include "support/own_machine.h"
#include "support/scoped_part.h"
#include "support/temp_dir.h"

namespace {

using support::ScriptedDos;

std::string upper(std::string text) {
  // toupper is undefined for negative values other than EOF, so each char passes through unsigned
  // char first.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

TEST(Getcurdir, TheHostsCurrentDirectory) {
  support::MemoryTree tree("/tmp/pbmemory");
  support::OwnMachine own{tree};
  tree.directory("util/bin/deep");
  const std::string base = "\\TMP\\PBMEMORY";
  // Drive 0 means the current drive and 3 means C:, which are the same one here.
  EXPECT_EQ(dosservices::GETCURDIR(own.doscalls, 0), base);
  EXPECT_EQ(dosservices::GETCURDIR(own.doscalls, 3), base);

  tree.change_directory("util/bin");

  // The tree's directory was changed without going through DOS, so the drive is started again on
  // the tree before it is asked.
  own.machine.drive.restart(tree);
  EXPECT_EQ(dosservices::GETCURDIR(own.doscalls, 0), base + "\\UTIL\\BIN");
  EXPECT_EQ(own.doscalls.TRAPERR, 0);

  tree.change_directory("/");

  own.machine.drive.restart(tree);
  EXPECT_EQ(dosservices::GETCURDIR(own.doscalls, 0), "\\");
}

// A drive that is not valid and a path DOS cannot give both give the empty text, never "\".
TEST(Getcurdir, FailuresGiveTheEmptyText) {
  support::MemoryTree tree("/tmp/pbmemory");
  support::OwnMachine own{tree};
  EXPECT_EQ(dosservices::GETCURDIR(own.doscalls, 2), "");
  EXPECT_EQ(dosservices::GETCURDIR(own.doscalls, 4), "");

  std::string host = tree.host("");
  std::string expected = "\\TMP\\PBMEMORY";
  // These names bring the path to exactly 64 characters: 13 for \TMP\PBMEMORY, five times 9, and
  // 6. The directory g adds 2 more, and a path of 66 is refused whole rather than cut.
  for (const char* part : {"aaaaaaaa", "bbbbbbbb", "cccccccc", "dddddddd", "eeeeeeee", "fffff"}) {
    host += "/" + std::string(part);
    expected += "\\" + upper(part);
  }
  tree.directory(host + "/g");
  tree.change_directory(host);
  own.machine.drive.restart(tree);
  EXPECT_EQ(dosservices::GETCURDIR(own.doscalls, 0), expected);
  EXPECT_EQ(expected.size(), 64u);
  tree.change_directory(host + "/g");
  own.machine.drive.restart(tree);
  EXPECT_EQ(dosservices::GETCURDIR(own.doscalls, 0), "");
}

TEST(Getcurdir, AnErrorCaughtKeepsThePreviousResult) {
  support::MemoryTree tree;
  support::OwnMachine own{tree};
  const std::string previous = dosservices::GETCURDIR(own.doscalls, 0);
  ScriptedDos dos{own.machine};
  dos.fail_request = 1;
  dos.failure = ScriptedDos::Failure::throw_bad_alloc;
  support::ScopedPart<platform::Interrupts> installed(own.machine.interrupts, dos);
  // A fresh answer would now be "\", so an equal result must be the one kept from before.
  tree.change_directory("/");
  own.machine.drive.restart(tree);
  EXPECT_EQ(dosservices::GETCURDIR(own.doscalls, 0), previous);
  EXPECT_EQ(own.doscalls.TRAPERR, 14);
}

TEST(Getcurdrive, LetterOfTheCurrentDrive) {
  support::OwnMachine own{platform::real_host_tree()};
  EXPECT_EQ(dosservices::GETCURDRIVE(own.doscalls), "C:");
  class DriveA : public platform::Interrupts {
    // The low byte of ax is the drive counted from 0, so 1900h means A:.
    void interrupt(std::uint8_t, platform::Registers& r) override { r.ax = 0x1900; }
  } drive_a;
  {
    support::ScopedPart<platform::Interrupts> installed(own.machine.interrupts, drive_a);
    EXPECT_EQ(dosservices::GETCURDRIVE(own.doscalls), "A:");
  }
  ScriptedDos dos{own.machine};
  dos.fail_request = 1;
  dos.failure = ScriptedDos::Failure::throw_bad_alloc;
  support::ScopedPart<platform::Interrupts> installed(own.machine.interrupts, dos);
  // The machine's own drive is C:, so "A:" can only come from the call before.
  EXPECT_EQ(dosservices::GETCURDRIVE(own.doscalls), "A:");  // the previous result
  EXPECT_EQ(own.doscalls.TRAPERR, 14);
}

TEST(Getdiskfree, FiguresOfTheCurrentDirectorysFileSystem) {
  support::TempDir tree;
  support::HostTreeAt at_tree{tree};
  support::OwnMachine own{at_tree};
  double sectors = 0, bytes = 0, free = 0, total = 0;
  dosservices::GETDISKFREE(own.doscalls, 0, sectors, bytes, free, total);
  EXPECT_EQ(sectors, 64);
  EXPECT_EQ(bytes, 512);
  const std::filesystem::space_info host = std::filesystem::space(tree.path());
  // A cluster is 64 * 512 = 32768 bytes, and the count must fit a 16-bit register. A capacity of 1
  // GiB gives 32768 clusters; from just under 2 GiB upwards the figure stays at 65535.
  EXPECT_EQ(total, static_cast<double>(std::min<std::uintmax_t>(host.capacity / 32768, 65535)));
  // Free space can change between two calls, so it is only held against the total.
  EXPECT_LE(free, total);

  double again_free = -1, again_total = -1;
  dosservices::GETDISKFREE(own.doscalls, 3, sectors, bytes, again_free, again_total);
  EXPECT_EQ(again_total, total);
}

TEST(Getdiskfree, AnInvalidDriveSetsOnlySectors) {
  support::OwnMachine own{platform::real_host_tree()};
  double sectors = 0, bytes = 7, free = 8, total = 9;
  dosservices::GETDISKFREE(own.doscalls, 2, sectors, bytes, free, total);
  // The caller has to look at sectors first: after a failure the other three still hold whatever
  // was in them.
  EXPECT_EQ(sectors, -1);
  EXPECT_EQ(bytes, 7);
  EXPECT_EQ(free, 8);
  EXPECT_EQ(total, 9);
}

// Counts of 8000h and above are positive numbers.
TEST(Getdiskfree, CountsAreUnsigned) {
  support::OwnMachine own{platform::real_host_tree()};
  class LargeDisk : public platform::Interrupts {
    void interrupt(std::uint8_t, platform::Registers& r) override {
      r.ax = 64;
      // Read as signed 16-bit numbers, 8000h would come out as -32768 and FFFFh as -1.
      r.bx = 0x8000;
      r.cx = 512;
      r.dx = 0xFFFF;
    }
  } disk;
  support::ScopedPart<platform::Interrupts> installed(own.machine.interrupts, disk);
  double sectors = 0, bytes = 0, free = 0, total = 0;
  dosservices::GETDISKFREE(own.doscalls, 0, sectors, bytes, free, total);
  EXPECT_EQ(free, 32768);
  EXPECT_EQ(total, 65535);
}

}  // namespace
