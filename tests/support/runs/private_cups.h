#pragma once

// A CUPS scheduler of the test's own: its configuration, spool, state and logs in a temporary
// folder, reached only through a Unix socket there. The machine's own CUPS is never touched.

#include <sys/types.h>

#include <string>
#include <vector>

#include "support/runs/program_run.h"
#include "support/temp_dir.h"

namespace support {

// The full path of a CUPS program (cupsd, lpadmin, ...), looked up in PATH and then in the
// sbin folders that a user's PATH often lacks; empty when it is not installed.
std::string cups_tool(const std::string& name);

class PrivateCups {
 public:
  static constexpr int start_seconds = 15;

  PrivateCups();
  // Stops the scheduler by its process id, whatever state the test left it in.
  ~PrivateCups();
  PrivateCups(const PrivateCups&) = delete;
  PrivateCups& operator=(const PrivateCups&) = delete;

  // Starts the scheduler and waits until it accepts connections. False, with the reason in
  // problem(), when it is not installed, exits or does not answer in time.
  bool start();
  const std::string& problem() const { return problem_; }

  // The value of CUPS_SERVER that reaches this scheduler.
  std::string server() const { return socket_.string(); }
  // Runs a CUPS command (`tool` looked up by cups_tool) against this scheduler.
  ProgramResult command(const std::string& tool, const std::vector<std::string>& arguments) const;
  // The folder where the scheduler keeps its jobs: c00001 holds job 1's attributes, d00001-001
  // its document.
  std::filesystem::path spool() const { return dir_.path() / "spool"; }
  // The scheduler's error log, for messages when something went wrong.
  std::string error_log() const;
  // The scheduler's page log: one line "QUEUE JOB PAGE COPIES copies=N number-up=N" for each page
  // it printed.
  std::string page_log() const;

 private:
  void write_configuration() const;
  bool answers() const;
  void stop();

  TempDir dir_;
  std::filesystem::path socket_;
  pid_t pid_ = -1;
  std::string problem_;
};

}  // namespace support
