/*
 * Sends job set-up, job end and PRNOUT through the printer channel of a TestRun and compares the
 * bytes that its printer received. Each call is given the run's own io, so a test reads back only
 * what it printed itself.
 */
#include "listing/print_job.h"

#include <gtest/gtest.h>

#include "io/channels/channels.h"
#include "io/numbered_error.h"
#include "support/pcl_stream.h"
#include "support/test_run.h"

namespace {

using support::ESC;

class PrintJob : public ::testing::Test {
 protected:
  void SetUp() override { io::open_printer(run.io, io::printer_channel, "LPT1"); }
  support::TestRun run;  // a run of its own, dropped with the test
};

TEST_F(PrintJob, SetUpIsItsFiftyTwoCommandsInThreeHundredFiftyBytes) {
  listing::job_setup(run.io);
  io::close_channel(run.io, io::printer_channel);
  EXPECT_EQ(run.printed(), support::setup_stream());
  EXPECT_EQ(run.printed().size(), 350u);
}

TEST_F(PrintJob, EndSendsTheResetAndClosesThePrinterChannel) {
  listing::job_end(run.io);
  EXPECT_EQ(run.printed(), ESC + "E");
  // job_end closes the channel itself, with no close_channel call here, so no file may be left
  // open and a later PRNOUT must throw.
  EXPECT_EQ(run.files.open_files(), 0u);
  EXPECT_THROW(listing::PRNOUT(run.io, "x"), io::NumberedError);
}

TEST_F(PrintJob, PrnoutPassesEveryByteInOrderAndAnEmptyTextAsNothing) {
  using namespace std::string_literals;
  listing::PRNOUT(run.io, "");
  listing::PRNOUT(run.io, "\r\n\x0c\x1b\x1a\0end"s);
  listing::PRNOUT(run.io, std::string(70000, 'p'));
  io::close_channel(run.io, io::printer_channel);
  EXPECT_EQ(run.printed(), "\r\n\x0c\x1b\x1a\0end"s + std::string(70000, 'p'));
}

}  // namespace
