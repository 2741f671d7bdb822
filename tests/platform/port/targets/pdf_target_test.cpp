#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "render/render_support.h"
#include "support/runs/port_streams.h"
#include "support/runs/program_run.h"
#include "support/temp_dir.h"

// The printer port on a PDF: the job is drawn by our own renderer and replaces the PDF whole at
// the close, or not at all.
namespace {

using platform::FileFailure;
using platform::PortOpening;
using support::names_in;
using support::open_target;
using support::write_in_pieces;

TEST(PortPdf, Settings) {
  using platform::PdfPaper;
  struct Case {
    const char* setting;
    const char* path;
    PdfPaper paper;
  };
  for (const Case& c : {Case{"pdf:listing.pdf", "listing.pdf", PdfPaper::machine_default},
                        Case{"pdf:a4:out/listing.pdf", "out/listing.pdf", PdfPaper::a4},
                        Case{"pdf:A4:x.pdf", "x.pdf", PdfPaper::a4},
                        Case{"pdf:letter:/tmp/x.pdf", "/tmp/x.pdf", PdfPaper::letter},
                        Case{"pdf:./a4:x.pdf", "./a4:x.pdf", PdfPaper::machine_default},
                        Case{"pdf:", "", PdfPaper::machine_default}}) {
    const platform::PrinterTarget target = platform::parse_printer_target(c.setting);
    EXPECT_EQ(target.kind, platform::PrinterTarget::Kind::pdf) << c.setting;
    EXPECT_EQ(target.path, c.path) << c.setting;
    EXPECT_EQ(target.paper, c.paper) << c.setting;
  }
}

class PortPdfFile : public ::testing::Test {
 protected:
  void SetUp() override { dir.file("listing.pdf", "the last job"); }
  std::string setting() const { return "pdf:" + (dir.path() / "listing.pdf").string(); }
  support::TempDir dir;
  const std::string stream = render_support::data_file("features/stream.pcl");
};

TEST_F(PortPdfFile, TheJobReplacesThePdfWholeAtTheClose) {
  PortOpening port = open_target(setting());
  ASSERT_EQ(port.failure, FileFailure::none);
  EXPECT_FALSE(port.file->is_character_device());
  ASSERT_EQ(write_in_pieces(*port.file, stream, 100), FileFailure::none);
  EXPECT_EQ(dir.read("listing.pdf"), "the last job");  // nothing is drawn before the close
  ASSERT_EQ(port.file->close(), FileFailure::none);

  const std::string pdf = dir.read("listing.pdf");
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
  EXPECT_EQ(pdf.substr(pdf.size() - 6), "%%EOF\n");
  EXPECT_EQ(names_in(dir.path()), support::Names{"listing.pdf"});  // no spool, no new file
  support::ProgramRun info(dir.path(), {"listing.pdf"});
  info.program = "/usr/bin/pdfinfo";
  const std::string shown = support::run_prnbar(info).console;
  EXPECT_NE(shown.find("Pages:           3\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Title:           JOB.TXT\n"), std::string::npos) << shown;  // the job's
}

TEST_F(PortPdfFile, APdfWhoseNameIsAsLongAsTheFileSystemTakes) {
  const std::string name = std::string(251, 'n') + ".pdf";
  PortOpening port = open_target("pdf:" + (dir.path() / name).string());
  ASSERT_EQ(port.failure, FileFailure::none);
  ASSERT_EQ(write_in_pieces(*port.file, stream, 100), FileFailure::none);
  ASSERT_EQ(port.file->close(), FileFailure::none);
  EXPECT_EQ(dir.read(name).rfind("%PDF-", 0), 0u);
  EXPECT_EQ(names_in(dir.path()), (support::Names{"listing.pdf", name}));
}

TEST_F(PortPdfFile, AJobThatIsNotClosedLeavesTheLastPdf) {
  {
    PortOpening port = open_target(setting());
    ASSERT_EQ(port.failure, FileFailure::none);
    ASSERT_EQ(write_in_pieces(*port.file, stream, 100), FileFailure::none);
  }
  EXPECT_EQ(dir.read("listing.pdf"), "the last job");
  EXPECT_EQ(names_in(dir.path()), support::Names{"listing.pdf"});
}

TEST_F(PortPdfFile, APdfThatCannotBeMadeFailsAtTheOpen) {
  dir.file("folder.pdf/inside", "");
  EXPECT_EQ(open_target("pdf:" + (dir.path() / "no/such/listing.pdf").string()).failure,
            FileFailure::path_not_found);
  EXPECT_EQ(open_target("pdf:" + (dir.path() / "folder.pdf").string()).failure,
            FileFailure::access_denied);
  EXPECT_EQ(open_target("pdf:").failure, FileFailure::path_not_found);
  EXPECT_EQ(names_in(dir.path()), (support::Names{"folder.pdf", "listing.pdf"}));
}

// A real job of several files through the program, as `PRNBAR_LPT1=pdf:listing.pdf prnbar '*.*'`
// runs it: a page per file, the text searchable, and the PDF never printed as a source.
// The text of a PDF, every run of blanks made one.
std::string pdf_text(const support::TempDir& dir) {
  support::ProgramRun text(dir.path(), {"-layout", "listing.pdf", "-"});
  text.program = "/usr/bin/pdftotext";
  std::string squeezed;
  for (const char c : support::run_prnbar(text).console)
    if (c != ' ' || squeezed.empty() || squeezed.back() != ' ') squeezed += c;
  return squeezed;
}

TEST(PortPdfJob, AJobOfSeveralFilesBecomesOnePdf) {
  support::TempDir dir;
  dir.file("ALPHA.C", "int alpha;\n");
  dir.file("BETA.TXT", "beta line one\nbeta line two\n");
  support::ProgramRun run(dir.path(), {"*.*"});
  run.environment["PRNBAR_LPT1"] = "pdf:listing.pdf";
  const support::ProgramResult printed = support::run_prnbar(run);
  ASSERT_EQ(printed.status, 0) << printed.errors;

  const std::string shown = pdf_text(dir);
  for (const char* want :
       {"ALPHA.C", "00001 int alpha;", "BETA.TXT", "00002 beta line two", "Page: 1"})
    EXPECT_NE(shown.find(want), std::string::npos) << want << " in\n" << shown;
  EXPECT_EQ(std::count(shown.begin(), shown.end(), '\f'), 2);  // two pages

  // The next job replaces the PDF and does not list it as a file to print.
  dir.file("ALPHA.C", "int changed;\n");
  const support::ProgramResult again = support::run_prnbar(run);
  ASSERT_EQ(again.status, 0) << again.errors;
  EXPECT_EQ(again.console.find("LISTING.PDF"), std::string::npos) << again.console;
  EXPECT_NE(pdf_text(dir).find("00001 int changed;"), std::string::npos);
}

TEST(PortPdfJob, APdfThatCannotBeWrittenIsAPrinterFailure) {
  support::TempDir dir;
  dir.file("ALPHA.C", "int alpha;\n");
  support::ProgramRun run(dir.path(), {"ALPHA.C"});
  run.environment["PRNBAR_LPT1"] = "pdf:missing/listing.pdf";
  const support::ProgramResult result = support::run_prnbar(run);
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.console.find("ERROR:  Printer not responding."), std::string::npos)
      << result.console;
  EXPECT_EQ(names_in(dir.path()), support::Names{"ALPHA.C"});
}

// prnbar copied into a folder of its own (bin/), with the prnbar-render beside it that a case
// asks for, and a job folder (job/) whose listing.pdf holds the last job.
class CopiedProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.file("job/ALPHA.C", "int alpha;\n");
    dir.file("job/listing.pdf", "the last job");
    std::filesystem::create_directories(dir.path() / "bin");
    std::filesystem::copy_file(PRNBAR_BINARY, dir.path() / "bin/prnbar");
    // A renderer on the search path that would draw: the port must never take it.
    install_script("path/prnbar-render", "cat >/dev/null; echo '%PDF-1.5 from PATH'");
  }
  void install_script(const std::string& name, const std::string& body) const {
    dir.file(name, "#!/bin/sh\n" + body + "\n");
    std::filesystem::permissions(dir.path() / name, std::filesystem::perms::owner_all);
  }
  support::ProgramRun job() const {
    support::ProgramRun run(dir.path() / "job", {"ALPHA.C"});
    run.program = (dir.path() / "bin/prnbar").string();
    run.environment["PRNBAR_LPT1"] = "pdf:listing.pdf";
    run.environment["PATH"] = (dir.path() / "path").string() + ":" + std::getenv("PATH");
    return run;
  }
  support::TempDir dir;
};

TEST_F(CopiedProgram, ADrawingThatFailsIsAPrinterFailureAndKeepsThePdf) {
  struct Case {
    const char* what;
    const char* renderer;  // the script beside prnbar, or none
  };
  for (const Case& c :
       {Case{"missing", nullptr}, Case{"fails", "cat >/dev/null; printf '%%PDF-1.5 half'; exit 1"},
        Case{"killed", "cat >/dev/null; printf '%%PDF-1.5 half'; kill -9 $$"}}) {
    std::filesystem::remove(dir.path() / "bin/prnbar-render");
    if (c.renderer) install_script("bin/prnbar-render", c.renderer);
    const support::ProgramResult result = support::run_prnbar(job());
    EXPECT_EQ(result.status, 2) << c.what;
    EXPECT_NE(result.console.find("ERROR:  Printer not responding."), std::string::npos)
        << c.what << ": " << result.console;
    EXPECT_EQ(dir.read("job/listing.pdf"), "the last job") << c.what;
    EXPECT_EQ(names_in(dir.path() / "job"), (support::Names{"ALPHA.C", "listing.pdf"})) << c.what;
  }
}

// A terminating signal while the renderer draws stops it and leaves the last PDF, no new file.
TEST_F(CopiedProgram, ASignalDuringTheDrawingStopsItAndKeepsThePdf) {
  install_script("bin/prnbar-render", "cat >/dev/null; : > drawing; exec sleep 60");
  const support::ProgramRun run = job();
  support::ProcessWatch watch;  // inherited by prnbar and the renderer
  const pid_t prnbar = ::fork();
  ASSERT_GE(prnbar, 0);
  if (prnbar == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    for (const int fd : {0, 1, 2}) ::dup2(null, fd);
    if (::chdir(run.directory.c_str()) != 0) ::_exit(127);
    for (const auto& [name, value] : run.environment) ::setenv(name.c_str(), value.c_str(), 1);
    ::execl(run.program.c_str(), "prnbar", "ALPHA.C", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  for (int waited = 0; waited < 1000 && !dir.exists("job/drawing"); ++waited)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(dir.exists("job/drawing"));
  ::kill(prnbar, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(prnbar, &status, 0), prnbar);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) << status;
  EXPECT_TRUE(watch.all_gone());  // the renderer was stopped, not left drawing
  EXPECT_EQ(dir.read("job/listing.pdf"), "the last job");
  EXPECT_EQ(names_in(dir.path() / "job"), (support::Names{"ALPHA.C", "drawing", "listing.pdf"}));
}

}  // namespace
