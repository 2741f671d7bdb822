#include "posix/whole_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "posix/signal_cleanup.h"
#include "support/gone_work_file.h"
#include "support/temp_dir.h"

namespace {

using posix::WholeFile;
using support::TempDir;

// Rules and a rename that record what the whole file tells its caller, and whether the signals
// were held then.
class RecordingRules final : public WholeFile::Rules, public WholeFile::Rename {
 public:
  // Work names in `directory`, the target's.
  explicit RecordingRules(std::filesystem::path directory) : directory_(std::move(directory)) {}

  std::string work_path(unsigned attempt) override {
    return (directory_ / (taken_names > attempt ? "taken" : ".work." + std::to_string(attempt)))
        .string();
  }
  void hold() override { ++depth; }
  void release() override { --depth; }
  void mark(const std::string& path) override { events.push_back(held("mark ") + path); }
  void unmark() override { events.push_back(held("unmark")); }
  void placed() override { events.push_back(held("placed")); }
  int rename(const char* from, const char* to) override {
    events.push_back(held("rename"));
    if (rename_error != 0) {
      errno = rename_error;
      return -1;
    }
    const int renamed = ::rename(from, to);
    if (signal_after_rename != 0) ::raise(signal_after_rename);
    return renamed;
  }

  std::vector<std::string> events;
  int depth = 0;
  unsigned taken_names = 0;  // the first tries find their name taken
  int rename_error = 0;
  int signal_after_rename = 0;  // raised the moment the file is in place

 private:
  std::string held(std::string what) const { return (depth > 0 ? "held " : "free ") + what; }
  std::filesystem::path directory_;
};

// A sorted set, since directory_iterator promises no order.
std::set<std::string> names_in(const TempDir& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    names.insert(entry.path().filename().string());
  return names;
}

// Returns void because ASSERT_EQ needs it; a short write fails the test, but the caller still runs
// on.
void write_all(int fd, const std::string& bytes) {
  ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

const WholeFile::Work both_works[] = {WholeFile::Work::unnamed_first, WholeFile::Work::named};

TEST(WholeFile, TheNewFileTakesTheTargetsPlaceOnlyWhenPutThere) {
  for (const WholeFile::Work work : both_works) {
    const bool named = work == WholeFile::Work::named;
    const TempDir dir;
    dir.file("out", "old");
    RecordingRules rules(dir.path());
    WholeFile file(dir.host("out"), rules, std::nullopt, work, rules);
    ASSERT_GE(file.fd(), 0) << std::strerror(file.open_error());
    write_all(file.fd(), "new");
    // Meanwhile the target is the old file; an unnamed file shows nowhere.
    EXPECT_EQ(dir.read("out"), "old");
    const std::set<std::string> meanwhile =
        named ? std::set<std::string>{"out", ".work.0"} : std::set<std::string>{"out"};
    EXPECT_EQ(names_in(dir), meanwhile);

    const WholeFile::Failure failure = file.put_in_place();
    EXPECT_EQ(failure.step, WholeFile::Step::none) << named;
    EXPECT_EQ(file.fd(), -1);
    EXPECT_EQ(dir.read("out"), "new");
    EXPECT_EQ(names_in(dir), std::set<std::string>{"out"});
    const std::vector<std::string> want = {"held mark " + dir.host(".work.0"), "held rename",
                                           "held placed"};
    EXPECT_EQ(rules.events, want) << named;
    EXPECT_EQ(rules.depth, 0);
  }
}

TEST(WholeFile, AnAbandonedFileLeavesTheOldOneAndNothingBesideIt) {
  for (const WholeFile::Work work : both_works) {
    const bool named = work == WholeFile::Work::named;
    const TempDir dir;
    dir.file("out", "old");
    RecordingRules rules(dir.path());
    {
      WholeFile file(dir.host("out"), rules, std::nullopt, work);
      write_all(file.fd(), "half");
    }  // never put in place
    EXPECT_EQ(dir.read("out"), "old");
    EXPECT_EQ(names_in(dir), std::set<std::string>{"out"});
    const std::vector<std::string> want =
        named ? std::vector<std::string>{"held mark " + dir.host(".work.0"), "held unmark"}
              : std::vector<std::string>{};
    EXPECT_EQ(rules.events, want) << named;
  }
}

TEST(WholeFile, AFailedRenameKeepsTheWorkFileUntilItIsAbandoned) {
  for (const WholeFile::Work work : both_works) {
    const TempDir dir;
    dir.file("out", "old");
    RecordingRules rules(dir.path());
    rules.rename_error = EACCES;
    WholeFile file(dir.host("out"), rules, std::nullopt, work, rules);
    write_all(file.fd(), "new");
    const WholeFile::Failure failure = file.put_in_place();
    EXPECT_EQ(failure.step, WholeFile::Step::renaming);
    EXPECT_EQ(failure.error, EACCES);
    EXPECT_EQ(dir.read(".work.0"), "new");  // still marked, for a signal to remove
    file.abandon();
    EXPECT_EQ(names_in(dir), std::set<std::string>{"out"});
    EXPECT_EQ(dir.read("out"), "old");
    EXPECT_EQ(rules.events.back(), "held unmark");
  }
}

TEST(WholeFile, AFileHandedToTheDiskAsItIsWrittenTakesItsPlaceWholeAndOnlyThen) {
  // Pieces that end on no page boundary, over several spans that go to the disk early.
  const std::size_t pieces[] = {1000, 64 * 1024, 3 * 1024 * 1024 + 7};
  for (const WholeFile::Work work : both_works) {
    const bool named = work == WholeFile::Work::named;
    const TempDir dir;
    dir.file("out", "old");
    RecordingRules rules(dir.path());
    WholeFile file(dir.host("out"), rules, std::nullopt, work);
    ASSERT_GE(file.fd(), 0) << std::strerror(file.open_error());
    std::string whole;
    for (std::size_t i = 0; whole.size() < 20u * 1024 * 1024; ++i) {
      const std::string piece(pieces[i % 3], static_cast<char>('a' + i % 26));
      write_all(file.fd(), piece);
      whole += piece;
      file.written(whole.size());
    }
    EXPECT_EQ(dir.read("out"), "old") << named;
    const std::set<std::string> meanwhile =
        named ? std::set<std::string>{"out", ".work.0"} : std::set<std::string>{"out"};
    EXPECT_EQ(names_in(dir), meanwhile) << named;
    ASSERT_EQ(file.put_in_place().step, WholeFile::Step::none) << named;
    EXPECT_TRUE(dir.read("out") == whole) << named;
    EXPECT_EQ(names_in(dir), std::set<std::string>{"out"}) << named;
  }
}

TEST(WholeFile, ATakenWorkNameIsPassedOver) {
  for (const WholeFile::Work work : both_works) {
    const TempDir dir;
    dir.file("taken", "someone else's");
    RecordingRules rules(dir.path());
    rules.taken_names = 2;
    WholeFile file(dir.host("out"), rules, std::nullopt, work);
    write_all(file.fd(), "new");
    ASSERT_EQ(file.put_in_place().step, WholeFile::Step::none);
    EXPECT_EQ(dir.read("out"), "new");
    EXPECT_EQ(dir.read("taken"), "someone else's");
    // The first event is for try 2: a name that collided is never marked, as a marked file may be
    // removed and this one belongs to someone else.
    EXPECT_EQ(rules.events.front(), "held mark " + dir.host(".work.2"));
  }
}

TEST(WholeFile, NoFreeWorkNameIsAnExistingFile) {
  const TempDir dir;
  dir.file("taken");
  RecordingRules rules(dir.path());
  // More than the tries the file makes, so it gives up with the last collision's EEXIST.
  rules.taken_names = 1000;
  const WholeFile named(dir.host("out"), rules, std::nullopt, WholeFile::Work::named);
  EXPECT_EQ(named.fd(), -1);
  EXPECT_EQ(named.open_error(), EEXIST);

  // Opening needs no name, so the same shortage shows only in put_in_place, as a failure of the
  // naming step that also closes the descriptor.
  WholeFile unnamed(dir.host("out"), rules);
  ASSERT_GE(unnamed.fd(), 0);
  const WholeFile::Failure failure = unnamed.put_in_place();
  EXPECT_EQ(failure.step, WholeFile::Step::naming);
  EXPECT_EQ(failure.error, EEXIST);
  EXPECT_EQ(unnamed.fd(), -1);
  EXPECT_EQ(names_in(dir), std::set<std::string>{"taken"});
  EXPECT_TRUE(rules.events.empty());
}

TEST(WholeFile, ItTakesThePermissionBitsItIsGiven) {
  const mode_t mask = ::umask(022);
  for (const WholeFile::Work work : both_works) {
    for (const std::optional<mode_t> mode :
         {std::optional<mode_t>(0604), std::optional<mode_t>()}) {
      const TempDir dir;
      RecordingRules rules(dir.path());
      WholeFile file(dir.host("out"), rules, mode, work);
      ASSERT_EQ(file.put_in_place().step, WholeFile::Step::none);
      struct stat status {};
      ASSERT_EQ(::stat(dir.host("out").c_str(), &status), 0);
      EXPECT_EQ(status.st_mode & 07777, mode ? *mode : 0644u) << (mode ? *mode : 0);
    }
  }
  ::umask(mask);
}

TEST(WholeFile, AMissingDirectoryIsTheHostsError) {
  const TempDir dir;
  for (const WholeFile::Work work : both_works) {
    RecordingRules rules(dir.path() / "missing");
    // Neither kind can open without the directory, so the error is known before anything is
    // written.
    const WholeFile file(dir.host("missing/out"), rules, std::nullopt, work);
    EXPECT_EQ(file.fd(), -1);
    EXPECT_EQ(file.open_error(), ENOENT);
  }
}

// Made for a job of its own, a whole file first removes the work files that runs now gone left
// beside its target, and only those, once in the process for each directory (prnbar-render's
// pictures list their directory once); one given other rules sweeps nothing.
TEST(WholeFile, ItRemovesWhatGoneRunsLeftBesideItsTargetOnce) {
  const TempDir dir;
  const std::string gone = support::work_name_of(support::gone_process(), "out");
  const std::string living = support::work_name_of(1, "out");  // init, alive under another user
  dir.file(gone, "half a job");
  dir.file(living, "half a job");
  dir.file("out", "old");
  RecordingRules rules(dir.path());
  { const WholeFile given(dir.host("out"), rules); }
  EXPECT_EQ(names_in(dir), (std::set<std::string>{"out", gone, living}));

  {
    const WholeFile own(dir.host("out"), WholeFile::Job::handed_over);
    ASSERT_GE(own.fd(), 0) << std::strerror(own.open_error());
    EXPECT_EQ(names_in(dir), (std::set<std::string>{"out", living}));
  }
  const std::string later = support::work_name_of(support::gone_process(), "out");
  dir.file(later, "half a job");
  { const WholeFile again(dir.host("out"), WholeFile::Job::handed_over); }
  EXPECT_EQ(names_in(dir), (std::set<std::string>{"out", later, living}));
  EXPECT_EQ(dir.read("out"), "old");
}

// In a process with no run of its own, as prnbar-render's: begins a whole file for `dir`'s
// "out.pdf" for the process's job, its work file named, then raises `signal_number`. Returns only
// when the signal did not end the process.
int signal_during_whole_file(const TempDir& dir, int signal_number) {
  const rlimit no_core{0, 0};
  ::setrlimit(RLIMIT_CORE, &no_core);  // SIGQUIT's own end leaves no core file behind
  ::signal(signal_number, SIG_DFL);    // whatever the test runner ignores
  WholeFile file(dir.host("out.pdf"), WholeFile::Job::whole_process, std::nullopt,
                 WholeFile::Work::named);
  if (file.fd() < 0 || ::write(file.fd(), "half a file", 11) != 11) return 1;
  if (names_in(dir).size() != 2) return 2;
  ::raise(signal_number);
  return 3;
}

// Every ending signal, not only the usual three, removes the work file, then ends the process as
// the signal itself does.
TEST(WholeFile, AnyEndingSignalRemovesTheWorkFileAndThenEndsTheProcess) {
  for (const int signal_number :
       {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGRTMIN + 1}) {
    const TempDir dir;
    dir.file("out.pdf", "the last whole file");
    EXPECT_EXIT(std::_Exit(signal_during_whole_file(dir, signal_number)),
                testing::KilledBySignal(signal_number), "")
        << signal_number;
    EXPECT_EQ(dir.read("out.pdf"), "the last whole file") << signal_number;
    EXPECT_EQ(names_in(dir), std::set<std::string>{"out.pdf"}) << signal_number;
  }
}

// Puts a whole file for `dir`'s "out.pdf" in place for `job`, a SIGTERM coming the moment the
// file is in place; 0 when the signal was then held back for the run to act on.
int signal_at_placement(const TempDir& dir, WholeFile::Job job) {
  ::signal(SIGTERM, SIG_DFL);
  if (job == WholeFile::Job::handed_over) posix::end_jobs_on_signals();
  RecordingRules rename(dir.path());
  rename.signal_after_rename = SIGTERM;
  WholeFile file(dir.host("out.pdf"), job, std::nullopt, WholeFile::Work::named, rename);
  if (file.fd() < 0 || ::write(file.fd(), "the new file", 12) != 12) return 1;
  if (file.put_in_place().step != WholeFile::Step::none) return 2;
  return posix::held_back_signal() == SIGTERM ? 0 : 3;
}

// In place, prnbar-render's file leaves nothing to wait for, so the signal ends the process as
// it would have; a printer job is handed over, and the signal waits for the run.
TEST(WholeFile, APlacedFileEndsTheProcessJobOrHandsThePrinterJobOver) {
  using Job = WholeFile::Job;
  const struct {
    Job job;
    std::function<bool(int)> ends;
  } cases[] = {
      {Job::whole_process, testing::KilledBySignal(SIGTERM)},
      {Job::handed_over, testing::ExitedWithCode(0)},
  };
  for (const auto& c : cases) {
    const TempDir dir;
    dir.file("out.pdf", "the last whole file");
    EXPECT_EXIT(std::_Exit(signal_at_placement(dir, c.job)), c.ends, "") << static_cast<int>(c.job);
    EXPECT_EQ(dir.read("out.pdf"), "the new file") << static_cast<int>(c.job);
    EXPECT_EQ(names_in(dir), std::set<std::string>{"out.pdf"}) << static_cast<int>(c.job);
  }
}

}  // namespace
