#include "platform/child/child_process.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "support/drive_at.h"
#include "support/file_contents.h"
#include "support/runs/port_streams.h"
#include "support/temp_dir.h"

// A child that does a printer job's work (the PDF renderer) is held to the stall limit like any
// printer: it may take as long as it needs while it reads or writes, and is stopped when it does
// neither for that long.
namespace {

using support::file_contents;

// Runs `script` by /bin/sh with the file `input` as its standard input and a new file `output` as
// its standard output.
bool run_script(const support::TempDir& tree, const std::string& script, const std::string& input) {
  const int in = ::open(tree.host(input).c_str(), O_RDONLY | O_CLOEXEC);
  const int out = ::open(tree.host("output").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const bool succeeded = platform::run_job_child("/bin/sh", {"sh", "-c", script}, in, out);
  ::close(in);
  ::close(out);
  return succeeded;
}

TEST(JobChild, AChildThatMakesNoProgressForTheStallLimitIsStopped) {
  support::TempDir tree;
  support::DriveAt at_tree{tree};
  tree.file("stream", std::string(100'000, 's'));
  const support::ShortStallLimit stall(std::chrono::milliseconds(300));
  support::ProcessWatch watch;  // inherited by the child and what it starts
  // Reads part of its input and writes a little, then hangs.
  EXPECT_FALSE(run_script(tree, "head -c 1000 >/dev/null; printf '%%PDF'; exec sleep 60", "stream"));
  EXPECT_TRUE(watch.all_gone());
  EXPECT_EQ(file_contents(tree.host("output")), "%PDF");
}

TEST(JobChild, AChildThatKeepsReadingOrWritingMayTakeLongerThanTheLimit) {
  // Ten steps 0.15 s apart, 1.5 s in all, under a limit of 1 s: every step is progress.
  support::TempDir tree;
  support::DriveAt at_tree{tree};
  tree.file("stream", "0123456789");
  const support::ShortStallLimit stall(std::chrono::milliseconds(1000));
  const std::string reads = "for i in 0 1 2 3 4 5 6 7 8 9; do dd bs=1 count=1 2>/dev/null; sleep 0.15; done";
  EXPECT_TRUE(run_script(tree, reads, "stream"));
  EXPECT_EQ(file_contents(tree.host("output")), "0123456789");
  const std::string writes = "for i in 0 1 2 3 4 5 6 7 8 9; do printf $i; sleep 0.15; done";
  EXPECT_TRUE(run_script(tree, writes, "stream"));
  EXPECT_EQ(file_contents(tree.host("output")), "0123456789");
}

}  // namespace
