#pragma once

#include <string>
#include <vector>

// What the job on the printer port prints, for a port that names its job: a print queue's job
// name, a PDF's title.
namespace platform {

// The job prints these file specifications, as the run took them, in order.
void describe_printer_job(std::vector<std::string> file_specifications);
const std::vector<std::string>& printer_job_file_specifications();
// The job's name: its file specifications joined by blanks ("A.C B.C"); empty when none.
std::string printer_job_title();

}  // namespace platform
