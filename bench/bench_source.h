#pragma once

// Generated sources for the benchmarks: the same text on every run, LF line ends.
//
// - C sources shaped like real code: about 24,500 lines per MB, indented by tabs or by blanks,
//   blank lines, braces, comments and statements, about one line in 30 longer than 150
//   characters (up to about 320), and about one line in 40 a comment with UTF-8 in it (accented
//   letters, box drawing, typographic dashes and quotes, and characters PC-8 lacks).
// - Text of box-drawing and accented characters in UTF-8, and text of the same shape in ASCII,
//   so that the cost of UTF-8 can be set against plain text of the same size.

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

// Words of the UTF-8 comments: code page 437 letters and box drawing, marks that print as ASCII
// look-alikes, and characters that print as "?".
inline constexpr std::array<const char*, 12> utf8_words{
    "caf\u00e9",           "na\u00efve",       "\u00fcber",       "Stra\u00dfe",
    "\u2500\u2500\u2524",  "\u2554\u2550\u2557", "\u2013",        "\u201cquoted\u201d",
    "\u2026",              "\u00b1\u00b0",     "\u2192 next",     "\u03c0\u2248"};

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
  const unsigned depth = random.next(random.next(7) + 1);
  // Most files indent with tabs or with blanks; here a third of the lines use tabs.
  std::string line = random.next(3) == 0 ? std::string(depth, '\t') : std::string(4 * depth, ' ');
  if (roll < 27) return line + (roll < 22 ? "}" : "{");
  if (roll < 35) {
    line += roll < 31 ? "/* " : "// ";
  } else {
    line += heads[random.next(heads.size())];
  }
  const bool utf8_comment = roll < 35 && random.next(8) < 3;  // about one line in 40
  // A statement of a few terms, sometimes a long one, now and then one past a row of 150.
  const unsigned length_roll = random.next(100);
  const std::size_t terms = length_roll < 3 ? 30 + random.next(20) : 2 + random.next(length_roll < 15 ? 14 : 5);
  for (std::size_t t = 0; t < terms; ++t) {
    if (utf8_comment && random.next(3) == 0) {
      line += utf8_words[random.next(utf8_words.size())];
    } else {
      line += words[random.next(words.size())];
      if (random.next(4) == 0) line += "[" + std::to_string(random.next(64)) + "]";
    }
    if (t + 1 < terms) line += operators[random.next(operators.size())];
  }
  line += roll < 31 ? " */" : roll < 35 ? "" : ";";
  return line;
}

// One line of text in UTF-8 (box drawing, accented letters) or, of the same shape, in ASCII.
inline std::string text_line(Random& random, bool utf8) {
  static constexpr std::array<const char*, 8> utf8_pieces{
      "\u2502 ",     "\u251c\u2500\u2500 ", "\u2514\u2500\u2500 ", "\u00e9t\u00e9 ",
      "gar\u00e7on ", "\u00c4rger ",        "\u2550\u2550\u2550 ", "\u00bd\u00b2 "};
  static constexpr std::array<const char*, 8> ascii_pieces{"| ",     "|-- ",   "`-- ",  "ete ",
                                                           "garcon ", "Arger ", "=== ", "12 "};
  std::string line;
  const unsigned pieces = 3 + random.next(14);
  for (unsigned p = 0; p < pieces; ++p) {
    line += (utf8 ? utf8_pieces : ascii_pieces)[random.next(8)];
  }
  return line;
}

// Writes lines of `make` until the file holds at least `bytes` bytes; returns the number of lines.
template <typename MakeLine>
std::size_t write_lines(const char* path, std::size_t bytes, MakeLine make) {
  std::FILE* out = std::fopen(path, "wb");
  if (!out) return 0;
  Random random;
  std::size_t written = 0, lines = 0;
  while (written < bytes) {
    const std::string line = make(random) + '\n';
    std::fwrite(line.data(), 1, line.size(), out);
    written += line.size();
    ++lines;
  }
  std::fclose(out);
  return lines;
}

inline std::size_t write_c_source(const char* path, std::size_t bytes) {
  return write_lines(path, bytes, [](Random& random) { return c_source_line(random); });
}

inline std::size_t write_text(const char* path, std::size_t bytes, bool utf8) {
  return write_lines(path, bytes, [utf8](Random& random) { return text_line(random, utf8); });
}

}  // namespace bench
