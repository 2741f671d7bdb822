#include "io/command_tail.h"

#include "io/text_ops.h"
#include "platform/program_arguments.h"

namespace io {

std::string command_tail() {
  std::string typed;
  for (const std::string& argument : platform::program_arguments()) {
    if (&argument != &platform::program_arguments().front()) typed += ' ';
    typed += argument;
  }
  const std::size_t first = typed.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  std::string_view tail = std::string_view(typed).substr(first);
  tail = tail.substr(0, tail.find_first_of(std::string_view("\r\0", 2)));
  return upper_case(tail);
}

}  // namespace io
