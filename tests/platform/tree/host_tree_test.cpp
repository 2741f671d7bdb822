// The real host tree under the drive: what only a real file system shows (links, FIFOs, hard
// links, permissions, time stamps, the working directory).

#include "platform/tree/host_tree.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/drive/drive.h"
#include "platform/machine.h"
#include "posix/work_name.h"
#include "support/gone_work_file.h"
#include "support/host_tree_at.h"
#include "support/temp_dir.h"

namespace {

using platform::HostKind;
using support::TempDir;

TEST(RealHostTree, ListingFollowsLinksAndNamesOtherKinds) {
  TempDir tree;
  tree.file("plain", "12345");
  tree.directory("dir");
  ASSERT_EQ(mkfifo(tree.host("fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink("plain", tree.path() / "link");
  std::filesystem::create_symlink("dir", tree.path() / "dirlink");
  std::filesystem::create_symlink("nowhere", tree.path() / "dangling");
  const auto entries = platform::real_host_tree().read_directory(tree.path().string());
  ASSERT_TRUE(entries);
  std::map<std::string, HostKind> kinds;
  for (std::size_t i = 0; i < entries->size(); ++i)
    kinds[std::string((*entries)[i].name)] = (*entries)[i].kind;
  const std::map<std::string, HostKind> expected = {
      {"plain", HostKind::regular}, {"dir", HostKind::directory},     {"fifo", HostKind::other},
      {"link", HostKind::regular},  {"dirlink", HostKind::directory}, {"dangling", HostKind::other},
  };
  EXPECT_EQ(kinds, expected);
  EXPECT_FALSE(platform::real_host_tree().read_directory(tree.host("plain")));
  EXPECT_FALSE(platform::real_host_tree().read_directory(tree.host("nosuch")));
}

// A listing carries the status of the directory it read, as the host has it; a listing of a
// directory that changed since carries the change.
TEST(RealHostTree, AListingCarriesItsDirectorysStatus) {
  TempDir tree;
  tree.directory("dir");
  const std::string dir = tree.host("dir");
  const auto first = platform::real_host_tree().read_directory(dir);
  ASSERT_TRUE(first);
  ASSERT_TRUE(first->directory_status());
  const std::optional<platform::HostStatus> now = platform::real_host_tree().status(dir);
  ASSERT_TRUE(now);
  EXPECT_EQ(first->directory_status()->kind, HostKind::directory);
  EXPECT_EQ(first->directory_status()->identity, now->identity);
  EXPECT_EQ(first->directory_status()->modified, now->modified);
  EXPECT_EQ(first->directory_status()->modified_nanoseconds, now->modified_nanoseconds);

  // A later modification time, set by hand so that the clock's grain does not matter.
  tree.file("dir/new");
  const timespec later[2] = {{now->modified + 10, 0}, {now->modified + 10, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, dir.c_str(), later, 0), 0);
  const auto second = platform::real_host_tree().read_directory(dir);
  ASSERT_TRUE(second && second->directory_status());
  EXPECT_EQ(second->directory_status()->modified, now->modified + 10);
  EXPECT_EQ(second->size(), 1u);
}

// A directory whose records take several of the blocks it is read in: every entry once, with
// its kind.
TEST(RealHostTree, AListingOfManyBlocksHasEveryEntryOnce) {
  TempDir tree;
  std::map<std::string, HostKind> made;
  for (int i = 0; i < 3000; ++i) {  // about 200 KiB of records
    const std::string name = "an entry of a long listing, number " + std::to_string(i);
    const bool directory = i % 100 == 0;
    if (directory) {
      tree.directory(name);
    } else {
      tree.file(name);
    }
    made[name] = directory ? HostKind::directory : HostKind::regular;
  }
  const auto entries = platform::real_host_tree().read_directory(tree.path().string());
  ASSERT_TRUE(entries);
  std::map<std::string, HostKind> listed;
  for (std::size_t i = 0; i < entries->size(); ++i) {
    const platform::HostEntry entry = (*entries)[i];
    EXPECT_TRUE(listed.emplace(std::string(entry.name), entry.kind).second) << entry.name;
  }
  EXPECT_EQ(listed, made);
}

// A listing notes its work names for the sweep before a job in that directory.
TEST(RealHostTree, AListingNotesItsWorkNames) {
  TempDir tree;
  const std::string gone = support::work_name_of(support::gone_process(), "LPT1");
  const std::string own = support::work_name_of(::getpid(), "out.pdf");
  for (const std::string& name : {gone, own, std::string("plain"), std::string(".profile")})
    tree.file(name);
  ASSERT_TRUE(platform::real_host_tree().read_directory(tree.path().string()));
  struct stat status {};
  ASSERT_EQ(::stat(tree.host("").c_str(), &status), 0);
  std::optional<std::vector<std::string>> noted = posix::listed_work_names(status);
  ASSERT_TRUE(noted);
  std::sort(noted->begin(), noted->end());
  std::vector<std::string> expected = {gone, own};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(*noted, expected);
}

TEST(RealHostTree, StatusAndOpening) {
  TempDir tree;
  tree.file("plain", "12345");
  ASSERT_EQ(chmod(tree.host("plain").c_str(), 0444), 0);
  tree.set_mtime("plain", 946684800);
  std::filesystem::create_hard_link(tree.path() / "plain", tree.path() / "twin");
  ASSERT_EQ(mkfifo(tree.host("fifo").c_str(), 0600), 0);

  platform::HostTree& host = platform::real_host_tree();
  const auto status = host.status(tree.host("plain"));
  ASSERT_TRUE(status);
  EXPECT_EQ(status->kind, HostKind::regular);
  EXPECT_FALSE(status->owner_writable);
  EXPECT_EQ(status->modified, 946684800);
  EXPECT_EQ(status->size, 5u);
  EXPECT_EQ(host.status(tree.host("twin"))->identity, status->identity);
  EXPECT_FALSE(host.status(tree.host("nosuch")));

  // A FIFO opens at once, without a writer; its status tells what it is.
  const platform::HostOpening fifo = host.open_for_reading(tree.host("fifo"));
  ASSERT_GE(fifo.fd, 0);
  EXPECT_EQ(fifo.status.kind, HostKind::other);
  close(fifo.fd);
  EXPECT_EQ(host.open_for_reading(tree.host("nosuch")).failure, platform::FileFailure::not_found);
}

// The real tree's working directory is the process's, wherever it has moved since the start. A
// child of the test's moves, so that the test's own directory stays where it is.
TEST(RealHostTree, WorkingDirectoryFollowsTheProcess) {
  TempDir tree;
  EXPECT_EXIT(
      {
        const bool moved = ::chdir(tree.path().c_str()) == 0;
        std::_Exit(moved && platform::real_host_tree().working_directory() == tree.path().string()
                       ? 0
                       : 1);
      },
      testing::ExitedWithCode(0), "");
}

// The drive over the real tree: the working directory's DOS path, a hard link of the printer
// port's file hidden with it, and a FIFO that took a file's place never opened as a source.
TEST(RealHostTree, DriveOverTheHost) {
  TempDir tree;
  support::HostTreeAt at_tree{tree};
  platform::Machine machine(at_tree.host(), platform::parse_printer_target("out.pcl"));
  tree.file("out.pcl");
  std::filesystem::create_hard_link(tree.path() / "out.pcl", tree.path() / "copy.pcl");
  tree.file("source.c", "x");
  std::string expected = "TMP\\" + tree.path().filename().string();
  for (char& c : expected) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  platform::Drive& drive = machine.drive;
  EXPECT_EQ(drive.current_dos_directory(), expected);
  EXPECT_EQ(drive.resolve("COPY.PCL").status, platform::ResolvedPath::Status::not_found);
  EXPECT_EQ(drive.resolve("SOURCE.C").status, platform::ResolvedPath::Status::found);

  const platform::HostOpening opened = drive.open_source("SOURCE.C");
  ASSERT_GE(opened.fd, 0);
  close(opened.fd);
  std::filesystem::remove(tree.path() / "source.c");
  ASSERT_EQ(mkfifo(tree.host("source.c").c_str(), 0600), 0);
  EXPECT_EQ(drive.open_source("SOURCE.C").failure, platform::FileFailure::not_found);
}

}  // namespace
