#pragma once

#include <string>
#include <vector>

// The arguments the program was started with, as main() was handed them.
namespace platform {

// argv[1] to argv[argc - 1]; argv[0], the program's own name, is left out.
std::vector<std::string> program_arguments(int argc, const char* const* argv);

}  // namespace platform
