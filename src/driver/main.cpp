// Entry point of prnbar: prepares the process, makes the run's context over the real host with
// the printer port where PRNBAR_LPT1 says, and starts the program on the arguments.
#include "driver/program_start.h"
#include "driver/run_context.h"
#include "platform/process/process_start.h"
#include "platform/process/program_arguments.h"

int main(int argc, char** argv) {
  platform::prepare_process();
  platform::set_program_arguments(argc, argv);
  driver::RunContext run(platform::real_host(), platform::environment_printer_target());
  return driver::start_program(run, platform::program_arguments());
}
