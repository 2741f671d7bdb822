#include "posix/work_name.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/gone_work_file.h"
#include "support/runs/port_streams.h"
#include "support/temp_dir.h"

namespace {

using support::Names;
using support::names_in;
using support::TempDir;

// A work name for `target` as the process `pid` would make it.
std::string work_name_of(long pid, const std::string& target = "LPT1") {
  return support::work_name_of(pid, target);
}

TEST(WorkName, TellsWorkNamesFromOtherHiddenNames) {
  const std::string own =
      std::filesystem::path(posix::work_path("dir/listing.pdf", 3)).filename().string();
  EXPECT_TRUE(own.starts_with(".listing.pdf.prnbar~" + std::to_string(::getpid()) + ".")) << own;
  EXPECT_TRUE(posix::is_work_name(own));
  struct Case {
    const char* name;
    bool work;
  };
  const Case table[] = {
      {".LPT1.prnbar~123.1f3a.0.0badcafe", true},
      {".out.pdf.prnbar~9.0.12.ffffffff", true},
      {".LPT1.prnbar~123.1f3a.0", true},  // an earlier version's, without the host
      {".LPT1.prnbar~123.1f3a", false},
      {".LPT1.prnbar~123.1f3a.0.cafe", false},  // a host tag is eight digits
      {".LPT1.prnbar~123.1f3a.0.0badcafe.1", false},
      {".LPT1.prnbar~12x.1f3a.0", false},
      {".LPT1.prnbar~123.1F3A.0", false},
      {"LPT1.prnbar~123.1f3a.0", false},  // not hidden
      {".prnbar~123.1f3a.0", false},      // no target name before the marker
      {".profile.1.2.3", false},
      {".prnbar-spool.Xa81Qz", false},
  };
  for (const Case& c : table) EXPECT_EQ(posix::is_work_name(c.name), c.work) << c.name;
}

TEST(WorkName, ALongTargetNameIsCutToFitTheDirectory) {
  const TempDir dir;
  const std::string target = dir.host(std::string(250, 'n') + ".pdf");
  const std::string name = std::filesystem::path(posix::work_path(target, 0)).filename().string();
  EXPECT_EQ(name.size(), 255u);
  EXPECT_TRUE(name.starts_with(".nnnn")) << name;
  EXPECT_TRUE(posix::is_work_name(name)) << name;
}

// What a killed run left stays only for as long as its process might still be there, or might be
// another host's.
TEST(WorkName, TheWorkFilesOfGoneRunsAreRemovedAndNothingElse) {
  const TempDir dir;
  const long gone = support::gone_process();
  const std::string gone_port = work_name_of(gone);
  const std::string gone_drawing = work_name_of(gone, "out.pdf");
  const std::string gone_earlier = ".LPT1.prnbar~" + std::to_string(gone) + ".1f3a.0";
  std::string other_host = work_name_of(gone);
  other_host.back() = other_host.back() == '0' ? '1' : '0';
  const std::string own = work_name_of(::getpid());
  const std::string first = work_name_of(1);  // init, alive under another user
  const std::string gone_directory = work_name_of(gone, "dir");
  const std::string gone_link = work_name_of(gone, "link");
  for (const std::string& name : {gone_port, gone_drawing, gone_earlier, other_host, own, first})
    dir.file(name, "half a job");
  dir.file("LPT1", "the last job");
  dir.file(".profile", "");
  dir.directory(gone_directory);
  std::filesystem::create_symlink("LPT1", dir.path() / gone_link);

  posix::remove_work_files_of_gone_runs(dir.host(""));
  Names kept = {".profile", "LPT1", first, gone_directory, gone_link, other_host, own};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(names_in(dir.path()), kept);
  EXPECT_EQ(dir.read("LPT1"), "the last job");
}

struct stat status_of(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status;
}

// A listing noted for a directory stands for it while the directory has not changed: the sweep
// takes the noted names and lists nothing. Here the noted listing leaves out a work file on disk,
// which shows whose names the sweep took; once the directory changes, it lists it again.
TEST(WorkName, ASweepTakesTheNotedListingOfAnUnchangedDirectory) {
  const TempDir dir;
  const long gone = support::gone_process();
  const std::string noted = work_name_of(gone);
  const std::string unnoted = work_name_of(gone, "out.pdf");
  dir.file(noted, "half a job");
  dir.file(unnoted, "half a drawing");
  posix::note_listed_work_names(status_of(dir.host("")), {noted});
  EXPECT_EQ(posix::listed_work_names(status_of(dir.host(""))), std::vector<std::string>{noted});

  posix::remove_work_files_of_gone_runs(dir.host(""));
  EXPECT_EQ(names_in(dir.path()), Names{unnoted});

  dir.set_mtime("", 946684800);  // the directory changed since the listing
  EXPECT_FALSE(posix::listed_work_names(status_of(dir.host(""))));
  posix::remove_work_files_of_gone_runs(dir.host(""));
  EXPECT_EQ(names_in(dir.path()), Names{});
}

}  // namespace
