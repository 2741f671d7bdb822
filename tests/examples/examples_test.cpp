// The installed program over the bundled examples, as a newcomer first runs it: the whole console
// output and printer stream against the expectations in tests/examples/expected/.

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/runs/program_run.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const fs::path source_dir = PRNBAR_SOURCE_DIR;

// A file that cannot be opened reads as empty text, so a missing expectation shows up as a
// mismatch in the test that compares it.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::string installed_binary() {
  const char* installed = std::getenv("PRNBAR_INSTALLED_BINARY");
  // Falls back to the built program when the variable is unset, and also, without a word, when its
  // path does not exist.
  return installed && fs::exists(installed) ? installed : PRNBAR_BINARY;
}

// The expectation with its date placeholder filled in.
std::string expected(const std::string& file, const std::string& date) {
  std::string text = read_file(source_dir / "tests/examples/expected" / file);
  // Each search starts again from the beginning, so the loop ends only because the date put in
  // does not itself contain the placeholder.
  for (std::size_t at; (at = text.find("MM-DD-YYYY")) != std::string::npos;)
    text.replace(at, 10, date);
  return text;
}

void copy_examples(const support::TempDir& dir) {
  // Subdirectories are passed over. A listing left among the examples would otherwise be copied
  // and stand among the files that *.* can find.
  for (const auto& entry : fs::directory_iterator(source_dir / "examples"))
    if (entry.is_regular_file() && entry.path().filename() != "LPT1" &&
        entry.path().filename() != "listing.pdf")  // what scripts/examples.sh leaves
      fs::copy_file(entry.path(), dir.path() / entry.path().filename());
}

TEST(Examples, AllOfThemPrintByteForByte) {
  support::TempDir dir;
  copy_examples(dir);
  support::ProgramRun run{dir.path(), {"*.*"}};
  run.program = installed_binary();
  const auto result = support::run_prnbar(run);
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(result.console, expected("console.txt", result.date_before));
  const std::string stream = dir.read("LPT1");
  // The run may pass midnight, so the date of either end is accepted.
  EXPECT_TRUE(stream == expected("printer.pcl", result.date_before) ||
              stream == expected("printer.pcl", result.date_after));
}

// Reads what the terminal shows until `wanted` appears or a few seconds pass.
bool read_until(int master, std::string& shown, const std::string& wanted) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Searches all that was shown so far, earlier calls included, so a text split over two reads is
  // still found.
  while (shown.find(wanted) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    pollfd fd{master, POLLIN, 0};
    // Waits at most 100 ms at a time, so the deadline is still checked while the program shows
    // nothing.
    if (poll(&fd, 1, 100) <= 0) continue;
    char buffer[4096];
    const ssize_t n = read(master, buffer, sizeof buffer);
    // On Linux, reading the master fails once the program's side is closed, so an error marks the
    // end as much as 0 does.
    if (n <= 0) return shown.find(wanted) != std::string::npos;
    shown.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

TEST(Examples, FileNameTypedAtThePromptOfATerminal) {
  support::TempDir dir;
  copy_examples(dir);
  const std::string date_before = support::today_text();
  int master = -1;
  const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child must leave by _exit on failure: returning would run the rest of the tests a second
    // time. Status 126 or 127 then fails the check below.
    if (chdir(dir.path().c_str()) != 0) _exit(126);
    const std::string program = installed_binary();
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string shown;
  EXPECT_TRUE(read_until(master, shown, "Enter filename: ")) << shown;
  // 0x7f takes back the p, so hellp becomes hell and o.c completes hello.c; \r is the Enter key.
  const std::string typed =
      "hellp\x7f"
      "o.c\r";  // a typing slip mended with Backspace
  ASSERT_EQ(write(master, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  EXPECT_TRUE(read_until(master, shown, "Printing.....hello.c")) << shown;
  // This text is not expected to appear, so the call reads until the end or the deadline. Without
  // it, a program blocked on a full terminal would keep waitpid waiting.
  read_until(master, shown, "\x01never");  // the rest, until the program ends
  int status = 0;
  waitpid(child, &status, 0);
  // Closed only after the program has ended, since closing the master earlier would hang up its
  // terminal.
  close(master);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
  const std::string stream = dir.read("LPT1");
  EXPECT_TRUE(stream == expected("printer-hello.pcl", date_before) ||
              stream == expected("printer-hello.pcl", support::today_text()));
}

}  // namespace
