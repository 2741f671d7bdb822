// Entry point of prnbar: hands the arguments to the platform and runs the driver.
#include "driver/program_driver.h"
#include "io/channels.h"
#include "io/line_input.h"
#include "io/numbered_error.h"
#include "platform/program_arguments.h"

int main(int argc, char** argv) {
  platform::set_program_arguments(argc, argv);
  try {
    return driver::run_program();
  } catch (const io::EndOfRun& end) {
    try {
      io::close_all_channels();
    } catch (const io::NumberedError&) {
    }
    return end.status;
  }
}
