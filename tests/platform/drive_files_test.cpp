#include "platform/drive_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/machine.h"
#include "platform/port/printer_target.h"
#include "support/file_contents.h"
#include "support/host_tree_at.h"
#include "support/runs/port_streams.h"
#include "support/temp_dir.h"

// The printer port as the machine's host files open it: a relative target is in the working
// directory of the machine's tree, whatever the process's own working directory is.
namespace {

using platform::FileFailure;
using support::Names;
using support::names_in;

TEST(DriveFiles, ARelativePrinterTargetIsInTheTreesWorkingDirectory) {
  struct Case {
    const char* setting;
    const char* written;  // relative to the tree's working directory
    bool plant_link;      // a link as LPT1 that leads to "victim"
    Names names;          // of the working directory afterwards
  };
  const Case table[] = {
      {"", "LPT1", false, {"LPT1", "out", "victim"}},
      // The default LPT1 replaces a link planted there; one that the user names is followed.
      {"", "LPT1", true, {"LPT1", "out", "victim"}},
      {"LPT1", "victim", true, {"LPT1", "out", "victim"}},
      {"out/job.pcl", "out/job.pcl", false, {"out", "victim"}},
      {"./out/../job.pcl", "job.pcl", false, {"job.pcl", "out", "victim"}},
  };
  for (const Case& c : table) {
    support::TempDir tree;
    support::HostTreeAt at_tree{tree};
    ASSERT_NE(std::filesystem::current_path(), tree.path());
    tree.file("victim", "precious");
    tree.directory("out");
    if (c.plant_link) std::filesystem::create_symlink("victim", tree.path() / "LPT1");
    platform::Machine machine(at_tree.host(), platform::parse_printer_target(c.setting));
    const platform::OpenResult opened = machine.files->open_printer("LPT1", "JOB.TXT");
    ASSERT_EQ(opened.failure, FileFailure::none) << c.setting;
    ASSERT_EQ(machine.files->write(opened.handle, "job").failure, FileFailure::none);
    ASSERT_EQ(machine.files->close(opened.handle), FileFailure::none) << c.setting;
    EXPECT_EQ(support::file_contents(tree.host(c.written)), "job") << c.setting;
    if (std::string(c.written) != "victim") {
      EXPECT_EQ(support::file_contents(tree.host("victim")), "precious") << c.setting;
    }
    EXPECT_EQ(std::filesystem::is_symlink(tree.path() / "LPT1"),
              c.plant_link && std::string(c.setting) == "LPT1")
        << c.setting;
    EXPECT_EQ(names_in(tree.path()), c.names) << c.setting;
  }
}

}  // namespace
