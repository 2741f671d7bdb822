#pragma once

// Runs the built prnbar as a user would: in a directory of its own, with standard input and
// output redirected, and collects what it wrote.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace support {

struct ProgramResult {
  int status = -1;          // the exit status, or -1 when the program did not exit normally
  std::string console;      // everything written to standard output
  std::string errors;       // everything written to standard error
  std::string date_before;  // MM-DD-YYYY read before and after the run
  std::string date_after;
};

struct ProgramRun {
  ProgramRun(std::filesystem::path directory, std::vector<std::string> arguments = {},
             std::string input = {})
      : directory(std::move(directory)), arguments(std::move(arguments)), input(std::move(input)) {}

  std::filesystem::path directory;
  std::vector<std::string> arguments;
  std::string input;  // standard input, then its end
  std::map<std::string, std::string>
      environment;  // added to (or, empty value, set in) the environment
  int timeout_seconds = 30;
  std::string program = PRNBAR_BINARY;  // the binary to run
};

ProgramResult run_prnbar(const ProgramRun& run);

// The local time now, as strftime writes it in `format`.
std::string local_time_text(const char* format);

// Today's date as MM-DD-YYYY, as the program's page headers show it.
std::string today_text();

}  // namespace support
