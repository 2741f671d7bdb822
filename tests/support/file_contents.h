#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace support {

// Every byte of the host file `path`; empty when it cannot be read.
inline std::string file_contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace support
