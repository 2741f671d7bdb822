// prnbar-render's output appears whole or not at all: a run ended by a signal leaves the old file
// and nothing beside it, and a name as long as the file system allows is written like any other.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "render/program/output_file.h"
#include "render/render_support.h"
#include "support/runs/program_run.h"
#include "support/temp_dir.h"

namespace {

using support::TempDir;

std::set<std::string> names_in(const TempDir& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    names.insert(entry.path().filename().string());
  return names;
}

// prnbar-render in `dir`, reading its stream from a pipe that the test holds open, so that it
// stays in the middle of the stream until the test ends it.
class HeldRender {
 public:
  HeldRender(const TempDir& dir, std::vector<std::string> arguments) {
    int in[2];
    if (pipe(in) != 0) throw std::runtime_error("pipe failed");
    child_ = fork();
    if (child_ == 0) {
      dup2(in[0], STDIN_FILENO);
      close(in[0]);
      close(in[1]);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
      // Whatever the test runner ignores or holds back, the program gets the signals a user sends.
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      for (const int number : {SIGINT, SIGTERM, SIGHUP}) signal(number, SIG_DFL);
      if (chdir(dir.path().c_str()) != 0) _exit(126);
      std::vector<char*> argv{const_cast<char*>(PRNBAR_RENDER_BINARY)};
      for (std::string& argument : arguments) argv.push_back(argument.data());
      argv.push_back(nullptr);
      execv(PRNBAR_RENDER_BINARY, argv.data());
      _exit(127);
    }
    close(in[0]);
    input_ = in[1];
  }
  ~HeldRender() {
    if (input_ >= 0) close(input_);
    if (child_ > 0) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
  }

  // Returns once the program has read at least the bytes beyond what the pipe holds.
  void feed(const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
      const ssize_t put = write(input_, bytes.data() + done, bytes.size() - done);
      ASSERT_GT(put, 0);
      done += static_cast<std::size_t>(put);
    }
  }

  // Sends `number` and waits for the end; the wait status.
  int end_with(int number) {
    kill(child_, number);
    int status = 0;
    waitpid(child_, &status, 0);
    child_ = -1;
    return status;
  }

 private:
  pid_t child_ = -1;
  int input_ = -1;
};

TEST(RenderOutputFile, AnEndingSignalLeavesTheOldFileAndNothingBesideIt) {
  // Far more than a pipe holds: once it is fed, the program is reading the stream, its PDF begun.
  const std::string page = render_support::data_file("features/stream.pcl");
  std::string stream;
  while (stream.size() < (512 << 10)) stream += page;
  for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
    const TempDir dir;
    dir.file("old.pdf", "the old one");
    HeldRender render(dir, {"-", "-o", "old.pdf"});
    render.feed(stream);
    const int status = render.end_with(number);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == number) << strsignal(number);
    EXPECT_EQ(dir.read("old.pdf"), "the old one") << strsignal(number);
    EXPECT_EQ(names_in(dir), std::set<std::string>{"old.pdf"}) << strsignal(number);
  }
}

// Where a file system has no unnamed files, the work file has a name, and the signal removes it.
TEST(RenderOutputFile, ANamedWorkFileGoesWithTheSignal) {
  const TempDir dir;
  const std::string target = (dir.path() / "out.pdf").string();
  const std::string whole = "a whole PDF";
  const std::string half(100 << 10, 'h');  // more than is kept back, so it is in the work file
  auto bytes = [](const std::string& text) {
    return reinterpret_cast<const unsigned char*>(text.data());
  };
  EXPECT_EXIT(
      {
        render::OutputFile first(target, render::OutputFile::Work::named);
        first.write(bytes(whole), whole.size());
        if (!first.commit()) _exit(1);
        render::OutputFile second(target, render::OutputFile::Work::named);
        second.write(bytes(half), half.size());
        raise(SIGTERM);
        _exit(0);
      },
      testing::KilledBySignal(SIGTERM), "");
  EXPECT_EQ(names_in(dir), std::set<std::string>{"out.pdf"});
  EXPECT_EQ(dir.read("out.pdf"), whole);

  {  // a run that gives up on its file takes the work file with it
    render::OutputFile abandoned(target, render::OutputFile::Work::named);
    abandoned.write(bytes(half), half.size());
  }
  EXPECT_EQ(names_in(dir), std::set<std::string>{"out.pdf"});
  EXPECT_EQ(dir.read("out.pdf"), whole);
}

TEST(RenderOutputFile, ANameAsLongAsTheFileSystemAllowsIsWritten) {
  const TempDir dir;
  dir.file("LPT1", render_support::data_file("features/stream.pcl"));
  const std::string pdf = std::string(248, 'n') + ".pdf";  // 252 bytes
  support::ProgramRun run(dir.path(), {"LPT1", "-o", pdf});
  run.program = PRNBAR_RENDER_BINARY;
  const support::ProgramResult result = support::run_prnbar(run);
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(dir.read(pdf).rfind("%PDF-", 0), 0u);

  const std::string prefix(247, 'p');  // pictures are PREFIX-001.png: 255 bytes
  support::ProgramRun pictures(dir.path(), {"LPT1", "--png", prefix, "--dpi", "10"});
  pictures.program = PRNBAR_RENDER_BINARY;
  const support::ProgramResult drawn = support::run_prnbar(pictures);
  EXPECT_EQ(drawn.status, 0) << drawn.errors;
  EXPECT_TRUE(dir.exists(prefix + "-003.png"));
  EXPECT_EQ(names_in(dir).size(), 5u);  // the stream, the PDF and three pictures
}

// An output path is followed: through a symbolic link the file it leads to is replaced and the
// link stays; a link to this process's standard output is standard output, written in place,
// and nothing is made beside it.
TEST(RenderOutputFile, AnOutputPathIsFollowedNeverReplaced) {
  struct Case {
    const char* output;
    const char* file;  // the file that gets the PDF; "" for standard output
  };
  const Case table[] = {
      {"link.pdf", "real/out.pdf"},
      {"dangling.pdf", "real/new.pdf"},
      {"scratch/out", ""},  // a link to /proc/self/fd/1, as /dev/stdout is
  };
  for (const Case& c : table) {
    const TempDir dir;
    dir.file("LPT1", render_support::data_file("features/stream.pcl"));
    dir.file("real/out.pdf", "old");
    std::filesystem::create_symlink("real/out.pdf", dir.path() / "link.pdf");
    std::filesystem::create_symlink("real/new.pdf", dir.path() / "dangling.pdf");
    dir.directory("scratch");
    std::filesystem::create_symlink("/proc/self/fd/1", dir.path() / "scratch/out");
    support::ProgramRun run(dir.path(), {"LPT1", "-o", c.output});
    run.program = PRNBAR_RENDER_BINARY;
    const support::ProgramResult result = support::run_prnbar(run);
    EXPECT_EQ(result.status, 0) << c.output << result.errors;
    const std::string pdf = *c.file ? dir.read(c.file) : result.console;
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u) << c.output;
    EXPECT_EQ(names_in(dir),
              (std::set<std::string>{"LPT1", "dangling.pdf", "link.pdf", "real", "scratch"}))
        << c.output;
    const std::set<std::string> real = {
        "out.pdf", std::string(c.file) == "real/new.pdf" ? "new.pdf" : "out.pdf"};
    std::set<std::string> in_real;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "real"))
      in_real.insert(entry.path().filename().string());
    EXPECT_EQ(in_real, real) << c.output;
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "scratch/out"));
    if (std::string(c.file) != "real/out.pdf") {
      EXPECT_EQ(dir.read("real/out.pdf"), "old") << c.output;
    }
  }
}

}  // namespace
