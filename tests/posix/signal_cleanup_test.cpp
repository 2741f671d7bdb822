#include "posix/signal_cleanup.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "posix/whole_file.h"
#include "support/file_contents.h"
#include "support/runs/loopback_listener.h"
#include "support/runs/port_streams.h"
#include "support/temp_dir.h"
#include "support/terminal/raw_key_wait.h"
#include "support/terminal/terminal_pty.h"

// An ending signal while printer jobs are open: every job ends as failed, and the program with
// status 128 + the signal. Once a job is handed over, the run ends as the job ends.
namespace {

using platform::FileFailure;
using support::file_contents;
using support::Names;
using support::names_in;
using support::open_target;
using support::open_target_in;
using support::stream_of;
using support::write_in_pieces;

// The shell's quoted path of `name` in `tree`, for a printer command.
std::string quoted(const support::TempDir& tree, const std::string& name) {
  return "'" + tree.host(name) + "'";
}

// Opens a file job on LPT1 in `tree` and a command job, each part of the way through, then
// raises `signal_number`. Returns only when the signal did not end the process.
int signal_during_jobs(const support::TempDir& tree, int signal_number) {
  posix::end_jobs_on_signals();
  platform::PortOpening file = open_target_in(tree.path(), "LPT1");
  platform::PortOpening command =
      open_target("|cat >/dev/null; echo end > " + quoted(tree, "ended"));
  if (!file.file || !command.file) return 1;
  if (write_in_pieces(*file.file, stream_of(200'000), 4096) != FileFailure::none) return 2;
  if (write_in_pieces(*command.file, stream_of(1000), 100) != FileFailure::none) return 3;
  ::raise(signal_number);
  return 4;
}

TEST(EndingSignals, ASignalEndsEveryOpenJobAsFailed) {
  // Every signal that would end the program by default, not only the usual three.
  for (const int signal_number :
       {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGRTMIN + 1}) {
    support::TempDir tree;
    tree.file("LPT1", "the last whole job");
    support::ProcessWatch watch;
    EXPECT_EXIT(std::_Exit(signal_during_jobs(tree, signal_number)),
                testing::ExitedWithCode(128 + signal_number), "");
    EXPECT_TRUE(watch.all_gone())
        << signal_number;  // the command was stopped, not left to see an end
    EXPECT_EQ(file_contents(tree.host("LPT1")), "the last whole job") << signal_number;
    EXPECT_EQ(names_in(tree.path()), Names{"LPT1"}) << signal_number;  // no new file, no "ended"
  }
}

// Renames as the host does, then raises SIGTERM while the rename's step still holds the signals:
// the signal comes the moment the job is in place.
class RenameThenSignal final : public posix::WholeFile::Rename {
 public:
  int rename(const char* from, const char* to) override {
    const int renamed = ::rename(from, to);
    ::raise(SIGTERM);
    return renamed;
  }
};

// Prints a job on `setting` (a relative path in `tree`) whose delivery a SIGTERM meets once the
// job has reached its target; 0 when the close then reported the job delivered.
int signal_after_handover(const support::TempDir& tree, const std::string& setting) {
  posix::end_jobs_on_signals();
  RenameThenSignal rename;
  platform::PortOpening port =
      open_target_in(tree.path(), setting, "JOB.TXT", platform::default_write_stall_limit, rename);
  if (!port.file) return 1;
  if (write_in_pieces(*port.file, stream_of(200'000), 4096) != FileFailure::none) return 2;
  return port.file->close() == FileFailure::none ? 0 : 3;
}

TEST(EndingSignals, ASignalOnceTheJobIsHandedOverNoLongerAbandonsIt) {
  {
    // The rename has put the new job in place: the run ends with the job delivered.
    support::TempDir tree;
    tree.file("LPT1", "the last whole job");
    EXPECT_EXIT(std::_Exit(signal_after_handover(tree, "")), testing::ExitedWithCode(0), "");
    EXPECT_EQ(file_contents(tree.host("LPT1")), stream_of(200'000));
    EXPECT_EQ(names_in(tree.path()), Names{"LPT1"});
  }
  {
    // The command has its whole input and its end: it is waited for, not killed, and its exit
    // status is the job's outcome.
    support::TempDir tree;
    const std::string receiving = "|cat >" + quoted(tree, "received") +
                                  "; kill -TERM $PPID; echo done >" + quoted(tree, "finished");
    EXPECT_EXIT(std::_Exit(signal_after_handover(tree, receiving)), testing::ExitedWithCode(0), "");
    EXPECT_EQ(file_contents(tree.host("received")), stream_of(200'000));
    EXPECT_EQ(file_contents(tree.host("finished")), "done\n");
    EXPECT_EXIT(
        std::_Exit(signal_after_handover(tree, "|cat >/dev/null; kill -TERM $PPID; exit 3")),
        testing::ExitedWithCode(3), "");
  }
  {
    // A second signal while the run waits for the command ends the run at once, and so does the
    // first once it has waited its grace; the command is left to finish what it has.
    support::TempDir tree;
    const std::string finishing = "|cat >/dev/null; kill -INT $PPID; kill -TERM $PPID; sleep 1; " +
                                  std::string("echo done >") + quoted(tree, "finished");
    EXPECT_EXIT(std::_Exit(signal_after_handover(tree, finishing)),
                testing::ExitedWithCode(128 + SIGTERM), "");
    EXPECT_EXIT(
        std::_Exit(signal_after_handover(tree, "|cat >/dev/null; kill -HUP $PPID; exec sleep 3")),
        testing::ExitedWithCode(128 + SIGHUP), "");
    for (int tries = 0; tries < 100 && !std::filesystem::exists(tree.host("finished")); ++tries)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(file_contents(tree.host("finished")), "done\n");
  }
}

// Prints a whole job on `setting` (a relative path in `tree`); 0 when its close reported it
// delivered.
int deliver_job(const support::TempDir& tree, const std::string& setting) {
  platform::PortOpening port = open_target_in(tree.path(), setting);
  if (!port.file) return 1;
  if (port.file->write("a whole job").failure != FileFailure::none) return 2;
  return port.file->close() == FileFailure::none ? 0 : 3;
}

TEST(EndingSignals, ASignalAfterTheJobsCloseLeavesTheRunToItsOwnEnd) {
  for (const std::string setting : {"", "|cat >/dev/null"}) {
    support::TempDir tree;
    // In the run that printed the job: nothing is left to undo, so the run goes on to its own
    // exit status; a second signal ends it at once.
    EXPECT_EXIT(
        {
          posix::end_jobs_on_signals();
          const int delivered = deliver_job(tree, setting);
          ::raise(SIGTERM);
          std::_Exit(10 + delivered);
        },
        testing::ExitedWithCode(10), "")
        << setting;
    EXPECT_EXIT(
        {
          posix::end_jobs_on_signals();
          deliver_job(tree, setting);
          ::raise(SIGTERM);
          ::raise(SIGINT);
          std::_Exit(10);
        },
        testing::ExitedWithCode(128 + SIGINT), "")
        << setting;
    // A job delivered earlier in this process leaves nothing behind for a run after it.
    ASSERT_EQ(deliver_job(tree, setting), 0) << setting;
    EXPECT_EXIT(
        {
          posix::end_jobs_on_signals();
          ::raise(SIGTERM);
          std::_Exit(0);
        },
        testing::ExitedWithCode(128 + SIGTERM), "")
        << setting;
  }
}

// Runs `work` in a child process; its wait status.
template <typename Work>
int status_of_child(Work work, std::atomic<pid_t>& child) {
  const pid_t pid = ::fork();
  if (pid == 0) std::_Exit(work());
  child = pid;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

TEST(EndingSignals, InTheWaitAfterTheHandOverASecondSignalOrTheGraceEndsTheRun) {
  // A network printer that takes the whole job and never closes: the run waits for its close.
  // Signals sent once it has the end of the stream come after the hand-over.
  const struct {
    std::vector<int> signals;
    int status;
  } table[] = {
      {{SIGINT, SIGTERM}, 128 + SIGTERM},  // at once, at the second
      {{SIGINT}, 128 + SIGINT},            // once the first has waited its grace
  };
  for (const auto& c : table) {
    std::atomic<pid_t> child{-1};
    support::LoopbackListener printer(
        support::LoopbackListener::Printer{.holds = true, .at_end_of_stream = [&] {
                                             for (const int signal_number : c.signals)
                                               ::kill(child, signal_number);
                                           }});
    const int status = status_of_child(
        [&] {
          posix::end_jobs_on_signals();
          platform::PortOpening port = open_target(printer.target());
          if (!port.file ||
              write_in_pieces(*port.file, stream_of(100'000), 4096) != FileFailure::none)
            return 1;
          return port.file->close() == FileFailure::none ? 0 : 2;
        },
        child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.status) << status;
    // The printer keeps what it has taken: the whole job, with no reset.
    printer.end_hold();
    EXPECT_EQ(printer.received(), stream_of(100'000));
    EXPECT_FALSE(printer.reset_by_sender());
  }
}

TEST(EndingSignals, AnIgnoredSignalStaysIgnored) {
  // As under nohup: the hang-up changes nothing, the run goes on.
  EXPECT_EXIT(
      {
        ::signal(SIGHUP, SIG_IGN);
        posix::end_jobs_on_signals();
        ::raise(SIGHUP);
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "");
}

TEST(EndingSignals, TheTerminalIsRestoredBeforeTheJobEnds) {
  support::TempDir tree;
  tree.file("LPT1", "the last whole job");
  support::PtyChild child(80, [&tree] {
    posix::end_jobs_on_signals();
    platform::PortOpening file = open_target_in(tree.path(), "LPT1");
    if (!file.file || file.file->write("part of a job").failure != FileFailure::none)
      return std::string("no job");
    return support::wait_for_a_key_in_raw_mode();
  });
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(child.wait_for_output("ready"));
  termios settings{};
  ASSERT_EQ(tcgetattr(child.master(), &settings), 0);
  ASSERT_EQ(settings.c_lflag & ICANON, 0u);
  kill(child.pid(), SIGTERM);
  const int status = child.wait_exit();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) << status;
  ASSERT_EQ(tcgetattr(child.master(), &settings), 0);
  EXPECT_NE(settings.c_lflag & ICANON, 0u);
  EXPECT_EQ(names_in(tree.path()), Names{"LPT1"});
  EXPECT_EQ(file_contents(tree.host("LPT1")), "the last whole job");
}

}  // namespace
