// Entry point of prnbar: hands the arguments to the platform and runs the driver.
#include "driver/info_options.h"
#include "driver/program_driver.h"
#include "platform/process_start.h"
#include "platform/program_arguments.h"

int main(int argc, char** argv) {
  platform::prepare_process();
  platform::set_program_arguments(argc, argv);
  if (driver::answer_info_option()) return 0;
  return driver::run_program();
}
