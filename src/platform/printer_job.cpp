/*
 * Keeps the job's file specifications in one process-wide list, which each new description
 * replaces whole and from which the title is built on request.
 */
#include "platform/printer_job.h"

namespace platform {
namespace {

std::vector<std::string>& described() {
  static std::vector<std::string> specifications;
  return specifications;
}

}  // namespace

void describe_printer_job(std::vector<std::string> file_specifications) {
  described() = std::move(file_specifications);
}

// The reference shows later descriptions too.
const std::vector<std::string>& printer_job_file_specifications() { return described(); }

std::string printer_job_title() {
  std::string title;
  for (const std::string& specification : described()) {
    if (!title.empty()) title += ' ';
    title += specification;
  }
  return title;
}

}  // namespace platform
