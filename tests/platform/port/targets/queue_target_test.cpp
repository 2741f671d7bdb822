#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "platform/port/printer_port.h"
#include "posix/signal_cleanup.h"
#include "render/render_support.h"
#include "support/file_contents.h"
#include "support/runs/port_streams.h"
#include "support/temp_dir.h"

// The printer port on a print queue: the job is delivered once lp has queued it; a job that lp
// queued and the run abandons is cancelled. The lp and cancel here are scripts of the test's.
namespace {

using platform::FileFailure;
using support::file_contents;

class PortQueue : public ::testing::Test {
 protected:
  // An lp that keeps the PDF it is given, answers with a request id and then runs `then`; a
  // cancel that notes what it cancels.
  void install(const std::string& then) const {
    script("bin/lp", "cat > '" + dir.host("queued.pdf") +
                         "'\necho 'request id is Q-7 (1 file(s))'\n" + then + "\n");
    script("bin/cancel", "echo \"$@\" >> '" + dir.host("cancelled") + "'\n");
  }

  // In a child: prints a job on queue Q, raises SIGTERM after the close when `signal_after`,
  // and exits with 10, or 11 when the close failed.
  int print(bool signal_after) const {
    ::setenv("PATH", (dir.host("bin") + ":/usr/bin:/bin").c_str(), 1);
    posix::end_jobs_on_signals();
    platform::PortOpening port = platform::open_printer_port(platform::queue_target("Q"), "A.C");
    if (!port.file || port.file->write(stream).failure != FileFailure::none) return 12;
    const FileFailure closed = port.file->close();
    if (signal_after) ::raise(SIGTERM);
    return closed == FileFailure::none ? 10 : 11;
  }

  void script(const std::string& name, const std::string& body) const {
    dir.file(name, "#!/bin/sh\n" + body);
    ::chmod(dir.host(name).c_str(), 0755);
  }

  support::TempDir dir;
  const std::string stream = render_support::data_file("features/stream.pcl");
};

TEST_F(PortQueue, ASignalAfterLpQueuedTheJobLeavesItQueued) {
  install("exit 0");
  EXPECT_EXIT(std::_Exit(print(true)), testing::ExitedWithCode(10), "");
  EXPECT_EQ(file_contents(dir.host("queued.pdf")).substr(0, 5), "%PDF-");
  EXPECT_FALSE(dir.exists("cancelled"));
}

TEST_F(PortQueue, AJobAbandonedAfterLpQueuedItIsCancelled) {
  const struct {
    const char* what;
    const char* then;
    int status;
  } table[] = {
      {"a signal before lp ends", "kill -TERM $PPID; exit 0", 128 + SIGTERM},
      {"a signal, and lp never ends", "kill -TERM $PPID; exec sleep 60", 128 + SIGTERM},
      {"lp fails", "exit 1", 11},
  };
  for (const auto& c : table) {
    install(c.then);
    support::ProcessWatch watch;
    EXPECT_EXIT(std::_Exit(print(false)), testing::ExitedWithCode(c.status), "") << c.what;
    EXPECT_TRUE(watch.all_gone()) << c.what;
    EXPECT_EQ(file_contents(dir.host("cancelled")), "Q-7\n") << c.what;
    std::filesystem::remove(dir.host("cancelled"));
  }
}

}  // namespace
