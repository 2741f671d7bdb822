#pragma once

// The printer stream of a job whose files each hold the one line "x", written out by hand.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/pcl_stream.h"
#include "support/runs/program_run.h"

namespace support {

// The stream of such a job, its files named as the page headers show them. The name is centred
// by X = (175 - L) / 2, rounded down: X - 10 blanks before it and X - 12 after it.
inline std::string one_line_job(const std::string& date, const std::vector<std::string>& names) {
  const std::map<std::size_t, int> centring = {{3, 86}, {4, 85},  {6, 84}, {8, 83},
                                               {9, 83}, {10, 82}, {12, 81}};
  std::string stream = setup_stream();
  for (const std::string& name : names) {
    const int x = centring.at(name.size());
    stream += header_stream(date, x - 10, name, x - 12, "1");
    stream += "00001  x" + CRLF + FF;
  }
  return stream + job_end_stream;
}

// Whether `stream` is that job's, with the date the run read before or after it.
inline bool is_one_line_job(const ProgramResult& result, const std::string& stream,
                            const std::vector<std::string>& names) {
  return stream == one_line_job(result.date_before, names) ||
         stream == one_line_job(result.date_after, names);
}

}  // namespace support
