#include "io/command_tail.h"

#include <vector>

#include "io/text_ops.h"
#include "platform/program_arguments.h"

namespace io {

std::string command_tail() {
  // What the operator typed after the program's name, as the shell split it into arguments.
  const std::vector<std::string>& arguments = platform::program_arguments();
  std::string typed;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) typed += ' ';
    typed += arguments[i];
  }
  const std::size_t first = typed.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  std::string_view tail = std::string_view(typed).substr(first);
  tail = tail.substr(0, tail.find_first_of(std::string_view("\r\0", 2)));
  return upper_case(tail);
}

}  // namespace io
