// The default printer port LPT1 in a directory that several users share: what another user put
// there under that name never receives the listing, and never decides who may read it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Runs prnbar on ALPHA.C in `directory` as the user `uid` (group the same), with `umask_value`,
// printing to `output` when it is given.
support::ProgramResult run_as(const std::filesystem::path& directory, uid_t uid,
                              const char* umask_value, const std::string& output = "") {
  const std::string id = std::to_string(uid);
  support::ProgramRun run(directory,
                          {"-c",
                           std::string("umask ") + umask_value + " && exec setpriv --reuid=" + id +
                               " --regid=" + id + " --clear-groups \"$0\" ${1:+-o \"$1\"} ALPHA.C",
                           PRNBAR_BINARY, output});
  run.program = "/bin/sh";
  return support::run_prnbar(run);
}

// A directory `shared` with `mode`, open to every user, holding a source anyone may read.
class SharedDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0)
      GTEST_SKIP() << "two other users are needed: run as root to switch to them";
    dir.file("shared/ALPHA.C", "int alpha;\n");
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(shared("ALPHA.C").c_str(), 0644), 0);
  }
  std::string shared(const std::string& name = "") const {
    return (dir.path() / "shared" / name).string();
  }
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

// A target that the user names in a shared sticky directory is opened as the kernel opens a
// shell's `>` there, whatever the machine's own settings: another user's link is not followed,
// and another user's FIFO or file is not written.
class NamedInStickyDirectory : public SharedDirectory {
 protected:
  void SetUp() override {
    SharedDirectory::SetUp();
    if (IsSkipped()) return;
    ASSERT_EQ(::chmod(shared().c_str(), 01777), 0);
    // The running user's own file, elsewhere, that a planted link would lead to.
    dir.file("own/mine.txt", "precious");
    dir.file("own/mine.pdf", "precious");
    ASSERT_EQ(::chown(dir.host("own").c_str(), nobody, nobody), 0);
    for (const char* name : {"own/mine.txt", "own/mine.pdf"})
      ASSERT_EQ(::chown(dir.host(name).c_str(), nobody, nobody), 0);
  }
  // A link planted in the shared directory by `owner`.
  void plant_link(const std::string& name, const std::string& leads_to, uid_t owner) {
    ASSERT_EQ(::symlink(leads_to.c_str(), shared(name).c_str()), 0);
    ASSERT_EQ(::lchown(shared(name).c_str(), owner, owner), 0);
  }
  void expect_refused(const support::ProgramResult& result, const std::string& name,
                      const char* what) {
    EXPECT_EQ(result.status, 2) << result.console << result.errors;
    EXPECT_NE(result.console.find(support::printer_message), std::string::npos) << result.console;
    EXPECT_NE(
        result.errors.find(name + ": another user's " + what + " in a shared directory is not"),
        std::string::npos)
        << result.errors;
  }
};

TEST_F(NamedInStickyDirectory, AnotherUsersLinkIsNotFollowed) {
  for (const char* name : {"out.lpt", "out.pdf"}) {
    const std::string mine =
        dir.host(std::string("own/mine") + (std::string(name).ends_with(".pdf") ? ".pdf" : ".txt"));
    plant_link(name, mine, daemon_user);
    const support::ProgramResult result = run_as(shared(), nobody, "022", name);
    expect_refused(result, name, "link");
    EXPECT_EQ(dir.read("own/mine.txt"), "precious");
    EXPECT_EQ(dir.read("own/mine.pdf"), "precious");
    EXPECT_TRUE(std::filesystem::is_symlink(shared(name))) << name;
  }
  EXPECT_EQ(names_in(shared()), (Names{"ALPHA.C", "out.lpt", "out.pdf"}));
  EXPECT_EQ(names_in(dir.host("own")), (Names{"mine.pdf", "mine.txt"}));
}

TEST_F(NamedInStickyDirectory, TheUsersOwnLinkAndTheDirectoryOwnersAreFollowed) {
  plant_link("mine.lpt", dir.host("own/mine.txt"), nobody);
  plant_link("owners.pdf", dir.host("own/mine.pdf"), 0);  // root owns the directory
  for (const char* name : {"mine.lpt", "owners.pdf"}) {
    const support::ProgramResult result = run_as(shared(), nobody, "022", name);
    EXPECT_EQ(result.status, 0) << name << result.console << result.errors;
  }
  EXPECT_NE(dir.read("own/mine.txt").find("int alpha;"), std::string::npos);
  EXPECT_EQ(dir.read("own/mine.pdf").rfind("%PDF-", 0), 0u);
}

TEST_F(NamedInStickyDirectory, AnotherUsersFifoOrFileIsNotWritten) {
  ASSERT_EQ(::mkfifo(shared("fifo.lpt").c_str(), 0666), 0);
  ASSERT_EQ(::chmod(shared("fifo.lpt").c_str(), 0666), 0);
  ASSERT_EQ(::chown(shared("fifo.lpt").c_str(), daemon_user, daemon_user), 0);
  dir.file("shared/file.lpt", "planted");
  ASSERT_EQ(::chmod(shared("file.lpt").c_str(), 0666), 0);
  ASSERT_EQ(::chown(shared("file.lpt").c_str(), daemon_user, daemon_user), 0);
  const int reader =
      ::open(shared("fifo.lpt").c_str(), O_RDONLY | O_NONBLOCK);  // the other user's cat
  ASSERT_GE(reader, 0);

  expect_refused(run_as(shared(), nobody, "022", "fifo.lpt"), "fifo.lpt", "FIFO");
  expect_refused(run_as(shared(), nobody, "022", "pdf:fifo.lpt"), "fifo.lpt", "FIFO");
  char stolen[64];
  EXPECT_LE(::read(reader, stolen, sizeof stolen), 0);
  ::close(reader);
  expect_refused(run_as(shared(), nobody, "022", "file.lpt"), "file.lpt", "file");
  EXPECT_EQ(dir.read("shared/file.lpt"), "planted");
  EXPECT_EQ(names_in(shared()), (Names{"ALPHA.C", "fifo.lpt", "file.lpt"}));
}

}  // namespace
