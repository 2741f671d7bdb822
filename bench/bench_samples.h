#pragma once

// The timings of several runs of one benchmark case, and their median.

#include <algorithm>
#include <vector>

namespace bench {

// The runs of one case, kept so that the median can be taken.
struct Samples {
  std::vector<double> seconds;
  long peak_kib = 0;  // the highest of the runs
  bool ok = true;     // every run exited with status 0

  void add(double run_seconds, long run_peak_kib, bool run_ok) {
    seconds.push_back(run_seconds);
    peak_kib = std::max(peak_kib, run_peak_kib);
    ok = ok && run_ok;
  }
  double median() const {
    if (seconds.empty()) return 0;
    std::vector<double> sorted = seconds;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t middle = sorted.size() / 2;
    return sorted.size() % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
  }
};

}  // namespace bench
