// Printing through a real CUPS scheduler of the test's own: a raw queue whose device is a socket
// printer in the test gets the printer stream byte for byte, a queue with a driver of its own
// gets the job with -P as a PDF and converts it for its printer, and the queue's refusals reach
// the run's exit status.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>

#include "support/console_texts.h"
#include "support/file_contents.h"
#include "support/pcl_stream.h"
#include "support/runs/loopback_listener.h"
#include "support/runs/private_cups.h"
#include "support/runs/program_run.h"
#include "support/temp_dir.h"

namespace {

using support::CRLF;

const std::string queue = "listing";
const std::string through_queue = "|lp -d " + queue + " -o raw -s";

// Sources that a careless spooler would change: escape and form-feed bytes, bytes past 7Fh and a
// NUL, a line long enough for a continuation row, more than one page, an empty file.
void write_sources(const support::TempDir& dir) {
  std::string many;
  for (int i = 0; i < 45; ++i) many += "line " + std::to_string(i) + "\n";
  dir.file("a.c", many);
  dir.file("b.c", std::string("\x1b"
                              "E\x0c\x80\xff") +
                      '\0' + "\r\n" + std::string(300, 'w') + "\n");
  dir.file("c.c", "");
}

const std::string printed = support::console_banner + "Printing.....A.C" + CRLF +
                            "Printing.....B.C" + CRLF + "Printing.....C.C" + CRLF;

// The stream with the date of every page header, as either run saw it, replaced by "DATE".
std::string undated(std::string stream, const std::vector<support::ProgramResult>& runs) {
  for (const auto& run : runs)
    for (const std::string& date : {run.date_before, run.date_after})
      for (std::size_t at; (at = stream.find(date)) != std::string::npos;)
        stream.replace(at, date.size(), "DATE");
  return stream;
}

class Spooler : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cups.start()) << cups.problem();
    ASSERT_FALSE(support::cups_tool("lp").empty())
        << "lp is not installed (scripts/setup.sh installs cups-client)";
  }

  // A queue named `queue` that sends its jobs to `device`, raw unless `model` names a driver.
  void add_queue(const std::string& device, const std::string& model = "raw") {
    const auto added = cups.command("lpadmin", {"-p", queue, "-E", "-v", device, "-m", model});
    ASSERT_EQ(added.status, 0) << added.errors << cups.error_log();
  }

  void run_command(const std::string& tool, const std::vector<std::string>& arguments) {
    const auto done = cups.command(tool, arguments);
    ASSERT_EQ(done.status, 0) << tool << ": " << done.errors;
  }

  support::ProgramResult print_through_queue(const support::TempDir& dir) {
    support::ProgramRun run(dir.path(), {"*.c"});
    run.environment["PRNBAR_LPT1"] = through_queue;
    run.environment["CUPS_SERVER"] = cups.server();
    return support::run_prnbar(run);
  }

  // The same run with the printer port left to the file LPT1: the stream the queue must pass on.
  static std::string stream_to_file(support::ProgramResult& result) {
    support::TempDir dir;
    write_sources(dir);
    support::ProgramRun run(dir.path(), {"*.c"});
    run.environment["PRNBAR_LPT1"] = "";
    result = support::run_prnbar(run);
    EXPECT_EQ(result.status, 0) << result.errors;
    return dir.read("LPT1");
  }

  support::PrivateCups cups;
};

TEST_F(Spooler, RawQueuePassesTheStreamOnByteForByte) {
  support::ProgramResult to_file;
  const std::string expected = stream_to_file(to_file);
  ASSERT_EQ(expected.substr(0, support::setup_stream().size()), support::setup_stream());

  support::LoopbackListener printer;
  add_queue(printer.target());
  support::TempDir dir;
  write_sources(dir);
  const auto result = print_through_queue(dir);
  EXPECT_EQ(result.status, 0) << result.errors;
  // lp -s keeps its request id off the console, and the console is the same as for the file.
  EXPECT_EQ(result.console, printed);
  EXPECT_EQ(result.errors, "prnbar: 5 pages, 3 files\n");  // the job's summary alone
  EXPECT_EQ(undated(printer.received(), {to_file, result}), undated(expected, {to_file, result}))
      << cups.error_log();
}

TEST_F(Spooler, HeldQueueTakesTheJobAndPrintsItOnceEnabled) {
  support::ProgramResult to_file;
  const std::string expected = stream_to_file(to_file);

  support::LoopbackListener printer;
  add_queue(printer.target());
  run_command("cupsdisable", {queue});
  support::TempDir dir;
  write_sources(dir);
  const auto result = print_through_queue(dir);
  // The spooler took the job: that is success, even though nothing reached the printer yet.
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(result.console, printed);
  const auto waiting = cups.command("lpstat", {"-o", queue});
  EXPECT_NE(waiting.console.find(queue + "-1"), std::string::npos) << waiting.console;

  run_command("cupsenable", {queue});
  EXPECT_EQ(undated(printer.received(), {to_file, result}), undated(expected, {to_file, result}))
      << cups.error_log();
}

TEST_F(Spooler, QueueThatRejectsJobsIsAPrinterFailure) {
  // The device is never reached: the queue refuses the job before it is queued.
  add_queue("socket://127.0.0.1:9");
  run_command("cupsreject", {queue});
  support::TempDir dir;
  dir.file("a.c", "x\n");
  support::ProgramRun run(dir.path(), {"a.c"});
  run.environment["PRNBAR_LPT1"] = through_queue;
  run.environment["CUPS_SERVER"] = cups.server();
  run.environment["LC_ALL"] = "C";  // lp's own message, untranslated
  const auto result = support::run_prnbar(run);
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.console,
            support::console_banner + "Printing.....a.c" + CRLF + support::printer_message);
  EXPECT_NE(result.errors.find("not accepting jobs"), std::string::npos) << result.errors;
  const auto queued = cups.command("lpstat", {"-o", queue});
  EXPECT_EQ(queued.console, "");
}

// The model of CUPS's generic PDF printer, as the scheduler lists it; empty when it has none.
std::string generic_pdf_model(const support::PrivateCups& cups) {
  const std::string models = cups.command("lpinfo", {"-m"}).console;
  const std::string name = "Generic-PDF_Printer-PDF.ppd";
  const std::size_t at = models.find(name);
  if (at == std::string::npos) return {};
  const std::size_t start = models.rfind('\n', at);
  return models.substr(start == std::string::npos ? 0 : start + 1, at + name.size() - (start + 1));
}

// The text that pdftotext finds in `document`, every run of blanks made one.
std::string text_of(const std::string& document) {
  support::TempDir dir;
  dir.file("received", document);
  support::ProgramRun text(dir.path(), {"-layout", "received", "-"});
  text.program = "/usr/bin/pdftotext";
  std::string squeezed;
  for (const char c : support::run_prnbar(text).console)
    if (c != ' ' || squeezed.empty() || squeezed.back() != ' ') squeezed += c;
  return squeezed;
}

TEST_F(Spooler, PrinterOptionHandsTheQueueAPdfThatItsFiltersConvert) {
  const std::string model = generic_pdf_model(cups);
  ASSERT_FALSE(model.empty())
      << "no generic PDF printer model (scripts/setup.sh installs cups-filters)";
  support::LoopbackListener printer;
  add_queue(printer.target(), model);
  support::TempDir dir;
  dir.file("a.c", "int main(void) { return 42; }\n");
  dir.file("b.c", "second file\n");
  support::ProgramRun run(dir.path(), {"-P", queue, "a.c", "b.c"});
  run.environment["PRNBAR_LPT1"] = "socket://127.0.0.1:9";  // -P wins over it
  run.environment["CUPS_SERVER"] = cups.server();
  const auto result = support::run_prnbar(run);
  EXPECT_EQ(result.status, 0) << result.errors;
  // lp's request id stays off the console.
  EXPECT_EQ(result.console,
            support::console_banner + "Printing.....a.c" + CRLF + "Printing.....b.c" + CRLF);
  EXPECT_EQ(result.errors, "prnbar: 2 pages, 2 files\n");  // the job's summary alone
  EXPECT_FALSE(dir.exists("LPT1"));

  // The printer gets what the queue's filters made of the PDF: the driver wraps it in job
  // control for the printer, and no PCL job set-up is left in it.
  const std::string received = printer.received();
  EXPECT_EQ(received.find(support::setup_stream()), std::string::npos);
  EXPECT_NE(received.find("%PDF-"), std::string::npos) << cups.error_log();
  EXPECT_NE(received.substr(0, 5), "%PDF-") << "the queue passed the job on unconverted";
  const std::string text = text_of(received);
  for (const char* line :
       {"00001 int main(void) { return 42; }", "00001 second file", "a.c Page: 1", "b.c Page: 1"})
    EXPECT_NE(text.find(line), std::string::npos) << line << " in:\n" << text;
}

// A name that is not UTF-8 reaches the queue as text: the job's name there, and the PDF's title,
// show the byte that is no UTF-8 as its PC-8 character (Latin-1 é, E9h, as Θ), and it prints.
// The name the queue gave job `id`, asked of the scheduler as the job's owner; the text that
// ipptool shows when it has none.
std::string job_name(const support::PrivateCups& cups, int id) {
  support::TempDir asking;
  asking.file(
      "job-name.test",
      "{ OPERATION Get-Job-Attributes GROUP operation-attributes-tag\n"
      "  ATTR charset attributes-charset utf-8 ATTR language attributes-natural-language en\n"
      "  ATTR uri printer-uri $uri ATTR integer job-id " +
          std::to_string(id) +
          " ATTR name requesting-user-name $user\n"
          "  STATUS successful-ok DISPLAY job-name }\n");
  std::string socket;  // the scheduler's socket as the host part of a URI
  for (const char c : cups.server()) socket += c == '/' ? std::string("%2F") : std::string(1, c);
  const auto job = cups.command("ipptool", {"-t", "ipp://" + socket + "/printers/" + queue,
                                            (asking.path() / "job-name.test").string()});
  const std::string label = "job-name (nameWithoutLanguage) = ";
  const std::size_t at = job.console.find(label);
  if (at == std::string::npos) return job.console + job.errors;
  return job.console.substr(at + label.size(), job.console.find('\n', at) - at - label.size());
}

// The title that pdfinfo reads in `document`.
std::string pdf_title(const std::string& document) {
  support::TempDir copy;
  copy.file("job.pdf", document);
  support::ProgramRun info(copy.path(), {"job.pdf"});
  info.program = "/usr/bin/pdfinfo";
  const std::string shown = support::run_prnbar(info).console;
  const std::string label = "Title:           ";
  const std::size_t at = shown.find(label);
  if (at == std::string::npos) return shown;
  return shown.substr(at + label.size(), shown.find('\n', at) - at - label.size());
}

// A name that is not UTF-8 reaches the queue as text: the job's name there, and the PDF's title,
// show the byte that is no UTF-8 as its PC-8 character (Latin-1 é, E9h, as Θ), and it prints.
TEST_F(Spooler, PrinterOptionTakesANameThatIsNotUtf8) {
  add_queue("socket://127.0.0.1:9");
  run_command("cupsdisable", {queue});  // the job waits in the queue, to be looked at
  support::TempDir dir;
  dir.file("caf\xE9.c", "int x;\n");
  support::ProgramRun run(dir.path(), {"-P", queue, "caf\xE9.c"});
  run.environment["CUPS_SERVER"] = cups.server();
  const auto result = support::run_prnbar(run);
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(result.errors, "prnbar: 1 page, 1 file\n");  // the job's summary alone
  const std::string document = support::file_contents(cups.spool() / "d00001-001");
  ASSERT_EQ(document.substr(0, 5), "%PDF-") << cups.error_log();
  // The name as given.
  EXPECT_EQ(pdf_title(document), "caf\u0398.c");
  EXPECT_EQ(job_name(cups, 1), "caf\u0398.c");
}

// Ten thousand long FILESPECs, 350 KB of names: lp is handed a title that names the first few
// and how many more, and the job is queued.
TEST_F(Spooler, PrinterOptionNamesAHugeJobShortly) {
  add_queue("socket://127.0.0.1:9");
  run_command("cupsdisable", {queue});
  support::TempDir dir;
  dir.file("a.c", "int a;\n");
  support::ProgramRun run(dir.path(), {"-P", queue, "a.c"});
  for (int n = 0; n < 10000; ++n)
    run.arguments.push_back("missing_file_with_long_name_" + std::to_string(10000 + n) + ".c");
  run.environment["CUPS_SERVER"] = cups.server();
  const auto result = support::run_prnbar(run);
  EXPECT_EQ(result.status, 1);  // the missing ones are said, the rest is queued
  const std::string title =
      "a.c missing_file_with_long_name_10000.c missing_file_with_long_name_10001.c "
      "missing_file_with_long_name_10002.c missing_file_with_long_name_10003.c "
      "missing_file_with_long_name_10004.c ... and 9,995 more";
  EXPECT_EQ(job_name(cups, 1), title);
  EXPECT_EQ(pdf_title(support::file_contents(cups.spool() / "d00001-001")), title);
}

TEST_F(Spooler, PrinterOptionOnAMissingOrRejectingQueueIsAPrinterFailure) {
  add_queue("socket://127.0.0.1:9");
  run_command("cupsreject", {queue});
  for (const std::string& destination : {std::string("nosuch"), queue}) {
    support::TempDir dir;
    dir.file("a.c", "x\n");
    support::ProgramRun run(dir.path(), {"--printer=" + destination, "a.c"});
    run.environment["PRNBAR_LPT1"] = "";
    run.environment["CUPS_SERVER"] = cups.server();
    run.environment["LC_ALL"] = "C";
    const auto result = support::run_prnbar(run);
    EXPECT_EQ(result.status, 2) << destination;
    EXPECT_EQ(result.console,
              support::console_banner + "Printing.....a.c" + CRLF + support::printer_message)
        << destination;
    EXPECT_NE(result.errors.find("lp: "), std::string::npos)
        << destination << ": " << result.errors;
    EXPECT_FALSE(dir.exists("LPT1")) << destination;
  }
  EXPECT_EQ(cups.command("lpstat", {"-o"}).console, "");
}

}  // namespace

namespace {

TEST_F(Spooler, PrinterOptionHandsTheQueueItsCopiesAndOptions) {
  const std::string model = generic_pdf_model(cups);
  ASSERT_FALSE(model.empty())
      << "no generic PDF printer model (scripts/setup.sh installs cups-filters)";
  support::LoopbackListener printer;
  add_queue(printer.target(), model);
  support::TempDir dir;
  dir.file("a.c", "int a;\n");
  // Options after the name; the option's value goes to lp as one argument, never through a shell.
  support::ProgramRun run(dir.path(), {"a.c", "-P", queue, "-n", "2", "-O", "number-up=2"});
  run.environment["CUPS_SERVER"] = cups.server();
  const auto result = support::run_prnbar(run);
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(result.errors, "prnbar: 1 page, 1 file\n");  // the job's summary alone
  EXPECT_NE(printer.received().find("%PDF-"), std::string::npos) << cups.error_log();
  // The scheduler logs the job once it is done with it.
  std::string log;
  for (int i = 0; i < 100 && (log = cups.page_log()).empty(); ++i) usleep(100'000);
  EXPECT_EQ(log, queue + " 1 total 2 copies=2 number-up=2\n") << cups.error_log();
}

TEST_F(Spooler, PrinterOptionAloneTakesTheDefaultQueue) {
  add_queue("socket://127.0.0.1:9");
  run_command("cupsdisable", {queue});  // the jobs wait in the queue, where lpstat lists them
  support::TempDir dir;
  dir.file("a.c", "x\n");
  const auto print_alone = [&](const std::string& printer_variable) {
    support::ProgramRun run(dir.path(), {"--printer", "a.c"});
    run.environment["PRINTER"] = printer_variable;
    run.environment["CUPS_SERVER"] = cups.server();
    return support::run_prnbar(run);
  };
  const auto waiting = [&] { return cups.command("lpstat", {"-o"}).console; };

  const auto nowhere = print_alone("");
  EXPECT_EQ(nowhere.status, 2);
  EXPECT_EQ(nowhere.console, "");
  EXPECT_EQ(nowhere.errors,
            "prnbar: no default print queue: set PRINTER, or name one with -P QUEUE\n");
  EXPECT_EQ(waiting(), "");

  const auto named = print_alone(queue);
  EXPECT_EQ(named.status, 0) << named.errors;
  EXPECT_NE(waiting().find(queue + "-1 "), std::string::npos) << waiting();

  run_command("lpadmin", {"-d", queue});
  const auto by_default = print_alone("");
  EXPECT_EQ(by_default.status, 0) << by_default.errors;
  EXPECT_NE(waiting().find(queue + "-2 "), std::string::npos) << waiting();

  // PRINTER wins over the scheduler's default.
  const auto elsewhere = print_alone("nosuch");
  EXPECT_EQ(elsewhere.status, 2);
  EXPECT_NE(elsewhere.errors.find("prnbar: lp -d nosuch: exited with status 1\n"),
            std::string::npos)
      << elsewhere.errors;
  EXPECT_EQ(waiting().find(queue + "-3 "), std::string::npos) << waiting();
}

TEST_F(Spooler, PrinterOptionCancelsAJobThatLpQueuedWhenTheRunIsEnded) {
  // lp queues the job and prints its request id; then the run is told to end before lp has ended:
  // the job was never handed over, and nothing of it may stay in the queue.
  add_queue("socket://127.0.0.1:9");
  run_command("cupsdisable", {queue});  // held: the job waits in the queue until cancelled
  support::TempDir dir;
  dir.file("a.c", "x\n");
  dir.file("bin/lp", "#!/bin/sh\n\"" + support::cups_tool("lp") +
                         "\" \"$@\" || exit\nkill -TERM $PPID\nexec sleep 60\n");
  ASSERT_EQ(::chmod(dir.host("bin/lp").c_str(), 0755), 0);
  support::ProgramRun run(dir.path(), {"-P", queue, "a.c"});
  run.environment["PATH"] = dir.host("bin") + ":" + std::getenv("PATH");
  run.environment["CUPS_SERVER"] = cups.server();
  const auto result = support::run_prnbar(run);
  EXPECT_EQ(result.status, 128 + SIGTERM) << result.errors;
  EXPECT_EQ(cups.command("lpstat", {"-o", queue}).console, "");
  const std::string all = cups.command("lpstat", {"-W", "all", "-o", queue}).console;
  EXPECT_NE(all.find(queue + "-1"), std::string::npos)
      << "lp made no job: " << all << cups.error_log();
}

}  // namespace
