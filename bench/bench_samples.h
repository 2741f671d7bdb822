#pragma once

// The timings of several runs of one benchmark case: median, minimum and maximum, and the
// ratios of two cases taken run by run.

#include <algorithm>
#include <vector>

namespace bench {

// The runs of one case, in the order they ran, so that two cases of the same run can be paired.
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
  double min() const {
    return seconds.empty() ? 0 : *std::min_element(seconds.begin(), seconds.end());
  }
  double max() const {
    return seconds.empty() ? 0 : *std::max_element(seconds.begin(), seconds.end());
  }
};

// The ratio a / b of each run that both cases have, as samples of their own: two cases that ran
// side by side met the same load on the machine, so their ratio moves less than either time.
inline Samples paired_ratios(const Samples& a, const Samples& b) {
  Samples ratios;
  for (std::size_t r = 0; r < a.seconds.size() && r < b.seconds.size(); ++r) {
    if (b.seconds[r] > 0) ratios.add(a.seconds[r] / b.seconds[r], 0, true);
  }
  return ratios;
}

}  // namespace bench
