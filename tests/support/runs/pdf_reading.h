#pragma once

// Reading a PDF back as a reader does: the poppler and mupdf tools run on it, their text made
// easy to compare.
#include <sstream>
#include <string>
#include <vector>

#include "support/runs/program_run.h"
#include "support/temp_dir.h"

namespace support {

// Runs `program` (a full path) with `arguments` in `dir`.
inline ProgramResult run_tool(const TempDir& dir, const std::string& program,
                              std::vector<std::string> arguments) {
  ProgramRun request(dir.path(), std::move(arguments));
  request.program = program;
  return run_prnbar(request);
}

// The lines of `text` with every run of blanks made one, and blank lines dropped.
inline std::vector<std::string> squeezed_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string word, joined;
    while (words >> word) joined += (joined.empty() ? "" : " ") + word;
    if (!joined.empty()) lines.push_back(joined);
  }
  return lines;
}

}  // namespace support
