// The default printer port LPT1 in a directory that several users share: what another user put
// there under that name never receives the listing, and never decides who may read it.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/console_texts.h"
#include "support/runs/port_streams.h"
#include "support/runs/program_run.h"
#include "support/temp_dir.h"

namespace {

using support::Names;
using support::names_in;

constexpr uid_t nobody = 65534;
constexpr uid_t daemon_user = 1;

// Runs prnbar on ALPHA.C in `directory` as the user `uid` (group the same), with `umask_value`.
support::ProgramResult run_as(const std::filesystem::path& directory, uid_t uid, const char* umask_value) {
  const std::string id = std::to_string(uid);
  support::ProgramRun run(directory, {"-c", std::string("umask ") + umask_value +
                                                " && exec setpriv --reuid=" + id + " --regid=" + id +
                                                " --clear-groups \"$0\" ALPHA.C",
                                      PRNBAR_BINARY});
  run.program = "/bin/sh";
  return support::run_prnbar(run);
}

// A directory `shared` with `mode`, open to every user, holding a source anyone may read.
class SharedDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "two other users are needed: run as root to switch to them";
    dir.file("shared/ALPHA.C", "int alpha;\n");
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(shared("ALPHA.C").c_str(), 0644), 0);
  }
  std::string shared(const std::string& name = "") const { return (dir.path() / "shared" / name).string(); }
  support::TempDir dir;
};

TEST_F(SharedDirectory, AFifoPlantedAsLpt1InAStickyDirectoryGetsNothing) {
  ASSERT_EQ(::chmod(shared().c_str(), 01777), 0);
  ASSERT_EQ(::mkfifo(shared("LPT1").c_str(), 0666), 0);
  ASSERT_EQ(::chmod(shared("LPT1").c_str(), 0666), 0);
  ASSERT_EQ(::chown(shared("LPT1").c_str(), daemon_user, daemon_user), 0);
  const int reader = ::open(shared("LPT1").c_str(), O_RDONLY | O_NONBLOCK);  // the other user's cat
  ASSERT_GE(reader, 0);

  const support::ProgramResult result = run_as(dir.path() / "shared", nobody, "022");
  EXPECT_EQ(result.status, 2) << result.console << result.errors;
  EXPECT_NE(result.console.find(support::printer_message), std::string::npos) << result.console;
  char stolen[64];
  EXPECT_LE(::read(reader, stolen, sizeof stolen), 0);
  ::close(reader);
  struct stat status {};
  ASSERT_EQ(::lstat(shared("LPT1").c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
  EXPECT_EQ(names_in(shared()), (Names{"ALPHA.C", "LPT1"}));  // no work file left behind
}

TEST_F(SharedDirectory, AReplacedFileOfAnotherUserKeepsNoneOfItsPermissions) {
  ASSERT_EQ(::chmod(shared().c_str(), 0777), 0);
  dir.file("shared/LPT1", "planted");
  ASSERT_EQ(::chown(shared("LPT1").c_str(), nobody, nobody), 0);
  ASSERT_EQ(::chmod(shared("LPT1").c_str(), 0666), 0);

  const support::ProgramResult result = run_as(dir.path() / "shared", daemon_user, "077");
  ASSERT_EQ(result.status, 0) << result.console;
  struct stat status {};
  ASSERT_EQ(::stat(shared("LPT1").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0600u);
  EXPECT_EQ(status.st_uid, daemon_user);
  EXPECT_NE(dir.read("shared/LPT1").find("int alpha;"), std::string::npos);

  // The run's own file keeps the bits its owner gave it.
  ASSERT_EQ(::chmod(shared("LPT1").c_str(), 0640), 0);
  ASSERT_EQ(run_as(dir.path() / "shared", daemon_user, "077").status, 0);
  ASSERT_EQ(::stat(shared("LPT1").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
}

}  // namespace
