#pragma once

// What the operator is told of a job beside the console: while a long job runs, a line on
// standard error with the file being listed and the pages made so far; at its end, one line of
// how many pages and files it made.
#include <string>
#include <string_view>

namespace platform {
class ProgressLine;
}  // namespace platform

namespace io {

class JobProgress {
 public:
  explicit JobProgress(platform::ProgressLine& line) : line_(&line) {}

  // No line at all for this job, only failures: the operator asked for quiet (-q).
  void keep_quiet();
  // The listing of `name` has begun.
  void file_started(std::string_view name);
  // The listing has made one more page.
  void page_made();
  // Erases the line, so that the console's text has the row to itself; the next page shows
  // it again.
  void hide();
  // Ends the job's line and writes what it made: "prnbar: 12 pages, 3 files", and " in PATH"
  // when `place` names where the job went.
  void summary(std::string_view place);

  long pages() const { return pages_; }
  long files() const { return files_; }

 private:
  void update();

  platform::ProgressLine* line_;
  std::string file_;
  long pages_ = 0;
  long files_ = 0;
  bool shown_ = false;
};

}  // namespace io
