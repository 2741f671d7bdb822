#include "platform/process/program_arguments.h"

namespace platform {
namespace {

std::vector<std::string>& arguments() {
  static std::vector<std::string> kept;
  return kept;
}

}  // namespace

void set_program_arguments(int argc, const char* const* argv) {
  arguments().clear();
  for (int i = 1; i < argc; ++i) arguments().emplace_back(argv[i] ? argv[i] : "");
}

const std::vector<std::string>& program_arguments() { return arguments(); }

}  // namespace platform
