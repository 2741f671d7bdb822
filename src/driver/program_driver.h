#pragma once

namespace driver {

// One run of the program, from the banner to the end: takes the file specification from the
// command tail or the prompt, lists the matching files and prints each of them. Returns the
// exit status, also when the run ends early (a handler or Ctrl+C at the prompt); every channel
// is closed on the way out.
int run_program();

}  // namespace driver
