#pragma once

#include <string>
#include <vector>

// The arguments the program was started with, handed over by main() before anything else runs.
namespace platform {

// Keeps argv[1] to argv[argc - 1]; argv[0], the program's own name, is left out.
void set_program_arguments(int argc, const char* const* argv);
// The arguments after the program's name, as the shell passed them (empty before the hand-over).
const std::vector<std::string>& program_arguments();

}  // namespace platform
