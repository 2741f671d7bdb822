#pragma once

// Instructions that a child runs, counted by valgrind's callgrind: unlike times, they do not move
// with the load of a shared machine, so they tell one build from the next.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench_child.h"

namespace bench {

// True when valgrind can be run (scripts/setup.sh bench installs it).
inline bool can_count_instructions() {
  static const bool can = run_child({"valgrind", "--version"}, "/", "/dev/null").status == 0;
  return can;
}

// The instructions `argv` runs in `directory`, as run_child runs it; -1 when it could not be
// counted or the run failed.
inline long long count_instructions(const std::vector<std::string>& argv,
                                    const std::string& directory, const std::string& output_path,
                                    const std::vector<std::string>& environment = {}) {
  if (!can_count_instructions()) return -1;
  const std::string log = directory + "/callgrind.log";
  std::vector<std::string> counted{"valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null",
                                   "--log-file=" + log};
  counted.insert(counted.end(), argv.begin(), argv.end());
  if (run_child(counted, directory, output_path, environment).status != 0) return -1;
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) {
    const std::size_t at = line.find("Collected : ");
    if (at == std::string::npos) continue;
    std::istringstream number(line.substr(at + 12));
    long long count = -1;
    number >> count;
    return count;
  }
  return -1;
}

}  // namespace bench
