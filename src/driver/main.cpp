// Entry point of prnbar: hands the arguments to the platform and starts the program on them.
#include "driver/program_start.h"
#include "platform/process/process_start.h"
#include "platform/process/program_arguments.h"

int main(int argc, char** argv) {
  platform::prepare_process();
  platform::set_program_arguments(argc, argv);
  return driver::start_program(platform::program_arguments());
}
