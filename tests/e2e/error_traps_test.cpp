// Failures a user can meet from outside, with the built program: what the console shows, the
// exit status, and that nothing already printed is lost.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "support/console_texts.h"
#include "support/pcl_stream.h"
#include "support/runs/port_streams.h"
#include "support/runs/program_run.h"
#include "support/temp_dir.h"

namespace {

using support::CRLF;
using support::FF;

const std::string& banner = support::console_banner;
using support::printer_message;

// "F1.TXT" and its kin: 6 characters, X = 84, gaps 74 and 72.
std::string page(const std::string& date, const std::string& name, const std::string& number) {
  return support::header_stream(date, 74, name, 72, number);
}

// A script's input that ends before it gave a FILESPEC (</dev/null); a last line without its
// line end still counts.
TEST(ErrorTraps, InputThatEndsAtThePromptIsNoFilespec) {
  support::TempDir dir;
  dir.file("a.c", "x\n");
  const auto result = support::run_prnbar({dir.path(), {}, ""});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.console, banner + "Enter filename: " + CRLF);
  EXPECT_EQ(result.errors, "prnbar: no FILESPEC given\n");
  EXPECT_FALSE(dir.exists("LPT1"));

  const auto unended = support::run_prnbar({dir.path(), {}, "a.c"});
  EXPECT_EQ(unended.status, 0) << unended.errors;
  EXPECT_EQ(unended.console, banner + "Enter filename: a.c" + CRLF + "Printing.....a.c" + CRLF);
  EXPECT_EQ(unended.errors, "prnbar: 1 page, 1 file\n");  // the job's summary
  EXPECT_TRUE(dir.exists("LPT1"));
}

TEST(ErrorTraps, CtrlCAtThePromptEndsTheRun) {
  support::TempDir dir;
  dir.file("a.c", "x\n");
  const auto result = support::run_prnbar({dir.path(),
                                           {},
                                           "a.\x03"
                                           "c\n"});
  EXPECT_EQ(result.status, 130);
  EXPECT_EQ(result.console, banner + "Enter filename: *Break*");
  EXPECT_FALSE(dir.exists("LPT1"));
}

TEST(ErrorTraps, ConsoleThatGoesAwayIsNoCrash) {
  // Standard output is a pipe whose reader has gone: the writes fail, the run goes on to its end.
  support::TempDir dir;
  int console[2];
  ASSERT_EQ(pipe(console), 0);
  close(console[0]);
  const pid_t child = fork();
  if (child == 0) {
    dup2(console[1], 1);
    if (chdir(dir.path().c_str()) != 0) _exit(126);
    execl(PRNBAR_BINARY, PRNBAR_BINARY, "nomatch.xyz", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(console[1]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

TEST(ErrorTraps, UnreadableFileEjectsItsPageAndTheRunGoesOn) {
  support::TempDir dir;
  dir.file("f1.txt", "one\n");
  // A file that opens but whose first read fails (EIO): the process's own memory from address 0.
  ASSERT_EQ(::symlink("/proc/self/mem", (dir.path() / "f2.txt").c_str()), 0);
  dir.file("f3.txt", "three\n");
  const auto result = support::run_prnbar({dir.path(), {"f?.txt"}});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.console, banner + "Printing.....F1.TXT" + CRLF + "Printing.....F2.TXT" + CRLF +
                                "  ** ERROR:  Error reading file->F2.TXT" + CRLF +
                                "Printing.....F3.TXT" + CRLF);
  const std::string stream = dir.read("LPT1");
  bool matched = false;
  for (const std::string& date : {result.date_before, result.date_after}) {
    const std::string expected = support::setup_stream() + page(date, "F1.TXT", "1") +
                                 "00001  one" + CRLF + FF + page(date, "F2.TXT", "1") + FF +
                                 page(date, "F3.TXT", "1") + "00001  three" + CRLF + FF +
                                 support::job_end_stream;
    matched = matched || stream == expected;
  }
  EXPECT_TRUE(matched) << stream;
}

TEST(ErrorTraps, ALineOfMoreThan32766BytesIsPrintedAndTheRunSucceeds) {
  support::TempDir dir;
  const std::string long_line = std::string(32767, 'x') + "END";
  dir.file("f2.txt", "first\n" + long_line + "\nnext\n");
  const auto result = support::run_prnbar({dir.path(), {"f2.txt"}});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.console, banner + "Printing.....f2.txt" + CRLF);
  const std::string stream = dir.read("LPT1");
  // 32,770 characters make 219 rows: 40 on page 1 after "first", 41 on pages 2 to 5, 15 on page 6.
  EXPECT_EQ(std::count(stream.begin(), stream.end(), '\f'), 6);
  EXPECT_NE(stream.find(CRLF + "       " + std::string(67, 'x') + "END" + CRLF + "00003  next" +
                        CRLF + FF + support::job_end_stream),
            std::string::npos);
}

// Prints a one-line a.c with the printer port set to `target`.
support::ProgramResult run_with_port(const std::string& target) {
  support::TempDir dir;
  dir.file("a.c", "x\n");
  support::ProgramRun run{dir.path(), {"a.c"}};
  run.environment["PRNBAR_LPT1"] = target;
  return support::run_prnbar(run);
}

TEST(ErrorTraps, PrinterThatFailsAtTheCloseOrCannotBeOpened) {
  // /dev/full fails the job's one 64 KiB block, which goes out at the close, after the file.
  const struct {
    const char* target;
    std::string console;
  } table[] = {
      {"/dev/full", banner + "Printing.....a.c" + CRLF + printer_message},
      {"missing-dir/LPT1", banner + printer_message},
      {"socket://127.0.0.1:1", banner + printer_message},
      // Commands that end before they have read the job, which fits their pipe whole.
      {"|true", banner + "Printing.....a.c" + CRLF + printer_message},
      {"|head -c 100 > x", banner + "Printing.....a.c" + CRLF + printer_message},
  };
  for (const auto& c : table) {
    const auto result = run_with_port(c.target);
    EXPECT_EQ(result.status, 2) << c.target;
    EXPECT_EQ(result.console, c.console) << c.target;
  }
}

TEST(ErrorTraps, PrinterCommandThatCannotRun) {
  // The pipe opens; the failure shows at a write or at the close, whichever comes first.
  const auto result = run_with_port("|exec 2>/dev/null; /nonexistent/lp");
  // Closing the port in the printer-error handler finds the command's exit status too, which
  // may add the failure report after the message.
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.console.find(printer_message), std::string::npos) << result.console;
}

// A network printer that takes `keep` bytes and then drops the connection.
class DroppingPrinter {
 public:
  explicit DroppingPrinter(std::size_t keep) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    // A small window keeps the stream from piling up in socket buffers ahead of the printer.
    const int window = 4096;
    setsockopt(listener_, SOL_SOCKET, SO_RCVBUF, &window, sizeof window);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, 1);
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this, keep] {
      const int connection = accept(listener_, nullptr, nullptr);
      if (connection < 0) return;
      char buffer[4096];
      while (received_.size() < keep) {
        const ssize_t n =
            recv(connection, buffer, std::min(sizeof buffer, keep - received_.size()), 0);
        if (n <= 0) break;
        received_.append(buffer, static_cast<std::size_t>(n));
      }
      const linger reset{1, 0};  // close with a reset, as a printer that is switched off
      setsockopt(connection, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
      close(connection);
    });
  }
  ~DroppingPrinter() {
    shutdown(listener_, SHUT_RDWR);
    close(listener_);
    if (thread_.joinable()) thread_.join();
  }
  std::string target() const { return "socket://127.0.0.1:" + std::to_string(port_); }
  const std::string& received() const { return received_; }

 private:
  int listener_ = -1;
  int port_ = 0;
  std::string received_;
  std::thread thread_;
};

TEST(ErrorTraps, PrinterThatGoesAwayInTheMiddleOfFileTwo) {
  support::TempDir dir;
  std::string big;
  for (int i = 0; i < 50000; ++i) big += "a line of file two that keeps the printer busy\n";
  dir.file("f1.txt", "one\n");
  dir.file("f2.txt", big);
  for (const char* name : {"f3.txt", "f4.txt", "f5.txt"}) dir.file(name, "more\n");
  std::string received;
  {
    DroppingPrinter printer(4000);
    support::ProgramRun run{dir.path(), {"f?.txt"}};
    run.environment["PRNBAR_LPT1"] = printer.target();
    const auto result = support::run_prnbar(run);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.console, banner + "Printing.....F1.TXT" + CRLF + "Printing.....F2.TXT" + CRLF +
                                  printer_message);
    received = printer.received();
  }
  EXPECT_EQ(received.substr(0, support::setup_stream().size()), support::setup_stream());
}

TEST(ErrorTraps, FailureWhileThePrinterHandlerClosesGivesTheReport) {
  // The command stops reading at once and then fails: a write fails, and closing the port in
  // the printer-error handler fails again with the command's exit status.
  support::TempDir dir;
  std::string big;
  for (int i = 0; i < 20000; ++i) big += "a line that fills the pipe\n";
  dir.file("big.txt", big);
  support::ProgramRun run{dir.path(), {"big.txt"}};
  run.environment["PRNBAR_LPT1"] = "|exec 0<&-; exit 3";
  const auto result = support::run_prnbar(run);
  EXPECT_EQ(result.status, 2);
  // The command may stop reading before the set-up is through, or only after the file began.
  std::string console = result.console;
  const std::string progress = "Printing.....big.txt" + CRLF;
  if (console.compare(banner.size(), progress.size(), progress) == 0)
    console.erase(banner.size(), progress.size());
  const std::string start = banner + printer_message + CRLF;
  ASSERT_EQ(console.substr(0, start.size()), start) << result.console;
  const std::string report = console.substr(start.size());
  // The message text, then the place, two groups of four upper-case hexadecimal digits.
  const std::string place = " in line 0 of module PRNBAR   at address ";
  const std::size_t at = report.find(place);
  ASSERT_NE(at, std::string::npos) << report;
  const std::string location = report.substr(at + place.size());
  ASSERT_EQ(location.size(), 11u) << report;
  for (std::size_t i = 0; i < 9; ++i)
    EXPECT_TRUE(i == 4 ? location[i] == ':'
                       : std::isxdigit(location[i]) && !std::islower(location[i]))
        << location;
  EXPECT_EQ(location.substr(9), CRLF);
  EXPECT_EQ(report.find("Hit any key"), std::string::npos);
}

TEST(ErrorTraps, ASignalWhilePrintingStopsThePrinterCommandFirst) {
  // The command signals the program at once, then would read the stream to its end and put it
  // in place. Stopped before its input closes, it never sees an end that a spooler would take
  // for a whole job: every signal that ends the program does so, and so does SIGKILL, which the
  // program cannot see.
  const struct {
    int number;
    const char* name;
    int status;
  } signals[] = {{SIGTERM, "TERM", 128 + SIGTERM}, {SIGHUP, "HUP", 128 + SIGHUP},
                 {SIGINT, "INT", 128 + SIGINT},    {SIGQUIT, "QUIT", 128 + SIGQUIT},
                 {SIGUSR1, "USR1", 128 + SIGUSR1}, {SIGKILL, "KILL", -1}};
  for (const auto& signal : signals) {
    support::TempDir dir;
    std::string big;
    for (int i = 0; i < 10000; ++i) big += "a line that keeps the printer command busy\n";
    dir.file("big.txt", big);
    support::ProgramRun run{dir.path(), {"big.txt"}};
    run.environment["PRNBAR_LPT1"] =
        std::string("|kill -") + signal.name + " $PPID; cat > q.tmp && mv q.tmp q.out";
    support::ProcessWatch watch;  // inherited by prnbar and the command
    const auto result = support::run_prnbar(run);
    EXPECT_EQ(result.status, signal.status) << signal.name;
    EXPECT_EQ(result.console.substr(0, banner.size()), banner) << signal.name;
    EXPECT_TRUE(watch.all_gone()) << signal.name;
    EXPECT_FALSE(dir.exists("q.out")) << signal.name;
  }
}

}  // namespace
