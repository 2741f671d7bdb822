#pragma once

// Generated C sources for the benchmarks: the same text on every run, shaped like real C code
// (about 27,000 lines per MB, lines of 0 to 120 characters, indented blocks, blank lines and
// comments), plain ASCII with LF line ends.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <string>

namespace bench {

// A small deterministic generator (xorshift32).
struct Random {
  unsigned state = 2463534242u;
  unsigned next(unsigned bound) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state % bound;
  }
};

inline constexpr std::size_t longest_generated_line = 120;

// One line of C: blank, a brace, a comment or a statement at an indentation of 0 to 6 levels.
inline std::string c_source_line(Random& random) {
  static constexpr std::array<const char*, 24> words{
      "i",     "n",      "len",   "buf",    "count", "ptr",   "next",  "size",
      "state", "result", "entry", "offset", "flags", "table", "value", "index",
      "node",  "head",   "tail",  "error",  "data",  "limit", "line",  "cursor"};
  static constexpr std::array<const char*, 10> operators{" = ", " + ", " - ", " == ", " != ",
                                                         " < ",  " & ", " * ", "->",   " += "};
  static constexpr std::array<const char*, 8> heads{"if (", "while (", "return ", "for (; ",
                                                    "",     "",        "",        "static int "};
  const unsigned roll = random.next(100);
  if (roll < 13) return "";
  std::string line(4 * random.next(random.next(7) + 1), ' ');
  if (roll < 27) return line + (roll < 22 ? "}" : "{");
  if (roll < 35) {
    line += roll < 31 ? "/* " : "// ";
  } else {
    line += heads[random.next(heads.size())];
  }
  // A statement of a few terms, sometimes a long one.
  const std::size_t terms = 2 + random.next(random.next(100) < 15 ? 14 : 5);
  for (std::size_t t = 0; t < terms; ++t) {
    line += words[random.next(words.size())];
    if (random.next(4) == 0) line += "[" + std::to_string(random.next(64)) + "]";
    if (t + 1 < terms) line += operators[random.next(operators.size())];
  }
  line += roll < 31 ? " */" : roll < 35 ? "" : ";";
  line.resize(std::min(line.size(), longest_generated_line));
  return line;
}

// Writes lines until the file holds at least `bytes` bytes; returns the number of lines.
inline std::size_t write_c_source(const char* path, std::size_t bytes) {
  std::FILE* out = std::fopen(path, "wb");
  if (!out) return 0;
  Random random;
  std::size_t written = 0, lines = 0;
  while (written < bytes) {
    const std::string line = c_source_line(random) + '\n';
    std::fwrite(line.data(), 1, line.size(), out);
    written += line.size();
    ++lines;
  }
  std::fclose(out);
  return lines;
}

}  // namespace bench
