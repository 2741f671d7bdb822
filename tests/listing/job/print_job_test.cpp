/*
 * Runs job set-up, job end and PRNOUT against a scripted host and compares the bytes that reach
 * its printer with the expected stream. SetUp opens the printer channel on LPT1 while the scripted
 * host is in force. The set-up and PRNOUT tests close the channel before they compare, so that
 * nothing is still held in it.
 */
#include "listing/job/print_job.h"

#include <gtest/gtest.h>

#include "io/channels/channels.h"
#include "io/numbered_error.h"
#include "io/session.h"
#include "listing/job/printer_texts.h"
#include "listing/job/prnout.h"
#include "support/pcl_stream.h"
#include "support/doubles/scripted_host_files.h"

namespace {

using support::ESC;

class PrintJob : public ::testing::Test {
 protected:
  void SetUp() override {
    io::open_printer(io::printer_channel, "LPT1");
  }
  support::ScriptedHostFiles host;
  platform::ScopedHostFiles in_force{host};
  io::Session session;  // dropped first, it closes what a test left open
};

TEST_F(PrintJob, SetUpIsItsFiftyTwoCommandsInThreeHundredFiftyBytes) {
  listing::job_setup();
  io::close_channel(io::printer_channel);
  EXPECT_EQ(host.printer_stream(), support::setup_stream());
  EXPECT_EQ(host.printer_stream().size(), 350u);
}

TEST_F(PrintJob, EndSendsTheResetAndClosesThePrinterChannel) {
  listing::job_end();
  EXPECT_EQ(host.printer_stream(), ESC + "E");
  EXPECT_EQ(host.open_files(), 0u);
  EXPECT_THROW(listing::PRNOUT("x"), io::NumberedError);
}

TEST_F(PrintJob, PrnoutPassesEveryByteInOrderAndAnEmptyTextAsNothing) {
  using namespace std::string_literals;
  listing::PRNOUT("");
  // The s suffix makes a std::string with its own length, so the NUL before "end" is sent as a
  // byte and does not cut the text short.
  listing::PRNOUT("\r\n\x0c\x1b\x1a\0end"s);
  listing::PRNOUT(std::string(70000, 'p'));
  io::close_channel(io::printer_channel);
  EXPECT_EQ(host.printer_stream(), "\r\n\x0c\x1b\x1a\0end"s + std::string(70000, 'p'));
}

}  // namespace
