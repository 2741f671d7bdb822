#include "io/console/job_progress.h"

#include "codepage/readable_text.h"
#include "platform/terminal/standard_error.h"
#include "posix/grouped_digits.h"

namespace io {
namespace {

std::string counted(long count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace

void JobProgress::file_started(std::string_view name) {
  file_ = codepage::readable_text(name);  // a name's control bytes never reach the terminal
  ++files_;
  update();
}

void JobProgress::keep_quiet() { line_->keep_quiet(); }

void JobProgress::page_made() {
  line_->note_pages(++pages_);                 // the drawing counts against every page the job made
  if (shown_ || (pages_ & 15) == 0) update();  // the clock is asked every 16 pages until shown
}

void JobProgress::update() {
  if (!line_->due()) return;
  line_->show("Listing " + file_ + ": " + posix::grouped_digits(pages_) +
              (pages_ == 1 ? " page" : " pages") + " made");
  shown_ = true;
}

void JobProgress::hide() {
  if (!shown_) return;
  line_->hide();
  shown_ = false;
}

void JobProgress::summary(std::string_view place) {
  hide();
  std::string text =
      "prnbar: " + counted(pages_, "page", "pages") + ", " + counted(files_, "file", "files");
  if (!place.empty()) text += " in " + codepage::readable_text(place);
  line_->write_line(text);
}

}  // namespace io
