#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The fuzz input as the texts between its NUL bytes: one text for an input without NUL, an
// empty text wherever two NULs meet or a NUL starts or ends the input.
inline std::vector<std::string_view> texts_between_nuls(const std::uint8_t* data,
                                                        std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> texts;
  std::size_t start = 0;
  while (start <= input.size()) {
    const std::size_t end = std::min(input.find('\0', start), input.size());
    texts.push_back(input.substr(start, end - start));
    start = end + 1;
  }
  return texts;
}
