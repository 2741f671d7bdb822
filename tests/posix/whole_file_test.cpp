#include "posix/whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

using posix::WholeFile;
using support::TempDir;

// Rules and a rename that record what the whole file tells its caller, and whether the signals
// were held then.
class RecordingRules final : public posix::WorkFileRules, public WholeFile::Rename {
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
    return ::rename(from, to);
  }

  std::vector<std::string> events;
  int depth = 0;
  unsigned taken_names = 0;  // the first tries find their name taken
  int rename_error = 0;

 private:
  std::string held(std::string what) const { return (depth > 0 ? "held " : "free ") + what; }
  std::filesystem::path directory_;
};

std::set<std::string> names_in(const TempDir& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    names.insert(entry.path().filename().string());
  return names;
}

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
    EXPECT_EQ(rules.events.front(), "held mark " + dir.host(".work.2"));
  }
}

TEST(WholeFile, NoFreeWorkNameIsAnExistingFile) {
  const TempDir dir;
  dir.file("taken");
  RecordingRules rules(dir.path());
  rules.taken_names = 1000;
  const WholeFile named(dir.host("out"), rules, std::nullopt, WholeFile::Work::named);
  EXPECT_EQ(named.fd(), -1);
  EXPECT_EQ(named.open_error(), EEXIST);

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
    const WholeFile file(dir.host("missing/out"), rules, std::nullopt, work);
    EXPECT_EQ(file.fd(), -1);
    EXPECT_EQ(file.open_error(), ENOENT);
  }
}

}  // namespace
