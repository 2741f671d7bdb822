#pragma once

namespace driver {

// One run of the program, from the banner to the end: takes the file specification from the
// command tail or the prompt, lists the matching files and prints each of them. Returns the
// exit status; io::EndOfRun thrown below ends the run early with its own status.
int run_program();

}  // namespace driver
