#include "platform/child/child_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <string>

#include "support/file_contents.h"
#include "support/runs/port_streams.h"
#include "support/temp_dir.h"

// A child that does a printer job's work (the PDF renderer) is held to the stall limit like any
// printer: it may take as long as it needs while it reads or writes, and is stopped when it does
// neither for that long.
namespace {

using support::file_contents;

// Runs `script` by /bin/sh with the file `input` as its standard input and a new file `output` as
// its standard output, within `stall_limit`.
bool run_script(const support::TempDir& tree, const std::string& script, const std::string& input,
                std::chrono::milliseconds stall_limit) {
  const int in = ::open(tree.host(input).c_str(), O_RDONLY | O_CLOEXEC);
  const int out =
      ::open(tree.host("output").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const bool succeeded =
      platform::run_job_child("/bin/sh", {"sh", "-c", script}, in, out, stall_limit);
  ::close(in);
  ::close(out);
  return succeeded;
}

TEST(JobChild, AChildThatMakesNoProgressForTheStallLimitIsStopped) {
  support::TempDir tree;
  tree.file("stream", std::string(100'000, 's'));
  const std::chrono::milliseconds stall(300);
  support::ProcessWatch watch;  // inherited by the child and what it starts
  // Reads part of its input and writes a little, then hangs.
  EXPECT_FALSE(
      run_script(tree, "head -c 1000 >/dev/null; printf '%%PDF'; exec sleep 60", "stream", stall));
  EXPECT_TRUE(watch.all_gone());
  EXPECT_EQ(file_contents(tree.host("output")), "%PDF");
}

TEST(JobChild, AChildThatKeepsReadingOrWritingMayTakeLongerThanTheLimit) {
  // Ten steps 0.15 s apart, 1.5 s in all, under a limit of 1 s: every step is progress.
  support::TempDir tree;
  tree.file("stream", "0123456789");
  const std::chrono::milliseconds stall(1000);
  const std::string reads =
      "for i in 0 1 2 3 4 5 6 7 8 9; do dd bs=1 count=1 2>/dev/null; sleep 0.15; done";
  EXPECT_TRUE(run_script(tree, reads, "stream", stall));
  EXPECT_EQ(file_contents(tree.host("output")), "0123456789");
  const std::string writes = "for i in 0 1 2 3 4 5 6 7 8 9; do printf $i; sleep 0.15; done";
  EXPECT_TRUE(run_script(tree, writes, "stream", stall));
  EXPECT_EQ(file_contents(tree.host("output")), "0123456789");
}

}  // namespace

namespace {

using platform::ChildProcess;

// A child of /bin/sh that runs `script` with /dev/null as its standard input.
std::unique_ptr<ChildProcess> start_script(const std::string& script) {
  const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  std::unique_ptr<ChildProcess> child =
      ChildProcess::start("/bin/sh", {"sh", "-c", script}, {.stdin_fd = null});
  ::close(null);
  return child;
}

TEST(ChildProcess, TheWaitTellsHowTheChildEnded) {
  struct Case {
    const char* script;
    bool stopped_first;
    ChildProcess::End want;
  };
  const Case cases[] = {
      {"exit 0", false, ChildProcess::End::exited_zero},
      {"exit 3", false, ChildProcess::End::failed},
      {"kill -TERM $$", false, ChildProcess::End::failed},
      {"exec sleep 60", false, ChildProcess::End::stalled},  // nothing to watch: no progress at all
      {"exec sleep 60", true, ChildProcess::End::stopped},
  };
  for (const Case& c : cases) {
    support::ProcessWatch watch;
    std::unique_ptr<ChildProcess> child = start_script(c.script);
    ASSERT_TRUE(child) << c.script;
    if (c.stopped_first) child->stop_group();
    EXPECT_EQ(child->wait(std::chrono::milliseconds(300)), c.want) << c.script;
    EXPECT_FALSE(child->running()) << c.script;
    child.reset();
    EXPECT_TRUE(watch.all_gone()) << c.script;
  }
}

TEST(ChildProcess, AChildNeverWaitedForIsStoppedWithEverythingItStarted) {
  support::ProcessWatch watch;
  std::unique_ptr<ChildProcess> child = start_script("sleep 60 & sleep 60; wait");
  ASSERT_TRUE(child);
  EXPECT_TRUE(child->running());
  child.reset();
  EXPECT_TRUE(watch.all_gone());
}

TEST(ChildProcess, AProgramThatCannotStartIsTheHostsError) {
  errno = 0;
  EXPECT_EQ(ChildProcess::start("/nonexistent/program", {"program"}, {.stdin_fd = 0}), nullptr);
  EXPECT_EQ(errno, ENOENT);
}

}  // namespace
