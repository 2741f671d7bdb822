/*
 * Copies each argument after the first into an owned string, a null one as empty.
 */
#include "platform/process/program_arguments.h"

namespace platform {

std::vector<std::string> program_arguments(int argc, const char* const* argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i] ? argv[i] : "");
  return arguments;
}

}  // namespace platform
