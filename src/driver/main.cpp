// Entry point of prnbar: hands the arguments to the platform and runs the driver.
#include "driver/error_traps.h"
#include "driver/program_driver.h"
#include "io/line_input.h"
#include "platform/process_start.h"
#include "platform/program_arguments.h"

int main(int argc, char** argv) {
  platform::prepare_process();
  platform::set_program_arguments(argc, argv);
  try {
    return driver::run_program();
  } catch (const io::EndOfRun& end) {
    driver::close_all_channels_quietly();
    return end.status;
  }
}
