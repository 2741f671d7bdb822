// Entry point of prnbar: prepares the process, makes the run's machine over the real host with
// the printer port where PRNBAR_LPT1 says, with io's session and the DOS services module on it,
// and starts the program on the arguments in that context.
#include "driver/program_start.h"
#include "driver/run_context.h"
#include "platform/process/process_start.h"

int main(int argc, char** argv) {
  platform::prepare_process();
  platform::Machine machine(platform::real_host(), platform::environment_printer_target());
  io::Session io(machine);
  dosservices::DosServices doscalls(machine);
  driver::RunContext run{machine, io, doscalls};
  return driver::start_program(run, platform::program_arguments(argc, argv));
}
