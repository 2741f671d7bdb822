#pragma once

// Generated sources for the benchmarks: the same text on every run, LF line ends.
//
// - C sources with the shape of real C. The shares were measured on 30 December 2026 on the C
//   headers of this machine's /usr/include (7,444 files, 102 MB, 2.44 million lines; C++'s own
//   headers left out): 23,900 lines per MB, 12.6 % blank, 3.8 % indented by tabs and 7.4 % with
//   a tab anywhere, 1.0 % longer than 150 columns and 0.01 % longer than 300, and one line in
//   4,300 with a byte from 80h (0.023 %). The 141 C files elsewhere on the machine (1.7 MB) gave
//   7.9 % tab-indented lines and one in 2,500 with UTF-8. The generated C has 23,300 lines per MB,
//   12.6 % blank, 3.8 % indented by tabs and 7.2 % with a tab anywhere (tabs before trailing
//   comments), 1.1 % from 150 to 300 columns, and one line in 4,300 a comment with UTF-8 in it.
// - Beside each C source, what its rows show: tabs expanded, UTF-8 as PC-8 bytes. The yardstick,
//   which knows neither, lists that copy into the same stream.
// - Text of each kind of UTF-8 (CJK, accented letters PC-8 has and lacks, box drawing) and plain
//   ASCII text, line for line of the same length in bytes.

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

// A line of a source and the same line as its rows show it.
struct ListedLine {
  std::string source;
  std::string shown;

  void add(const std::string& text) { add(text, text); }
  void add(const std::string& text, const std::string& as_shown) {
    source += text;
    shown += as_shown;
  }
  // A tab: blanks to the next multiple of 8 columns of what the row shows.
  void tab() {
    source += '\t';
    shown.append(8 - shown.size() % 8, ' ');
  }
};

// Words of the UTF-8 comments, each with its PC-8 form: code page 437 letters and box drawing,
// marks that print as ASCII look-alikes, and characters that print as "?".
struct Utf8Word {
  const char* text;
  const char* shown;
};
inline constexpr std::array<Utf8Word, 10> utf8_words{{{"caf\u00e9", "caf\x82"},
                                                      {"na\u00efve", "na\x8bve"},
                                                      {"\u00fcber",
                                                       "\x81"
                                                       "ber"},
                                                      {"Stra\u00dfe",
                                                       "Stra\xe1"
                                                       "e"},
                                                      {"\u2500\u2500\u2524", "\xc4\xc4\xb4"},
                                                      {"\u2013", "-"},
                                                      {"\u201cquoted\u201d", "\"quoted\""},
                                                      {"\u2026", "..."},
                                                      {"\u00b1\u00b0", "\xf1\xf8"},
                                                      {"\u03c0\u2248", "\xe3\xf7"}}};

// One line of C: blank, a brace, a comment or a statement at an indentation of 0 to 6 levels.
inline ListedLine c_source_line(Random& random) {
  static constexpr std::array<const char*, 24> words{
      "i",     "n",      "len",   "buf",    "count", "ptr",   "next",  "size",
      "state", "result", "entry", "offset", "flags", "table", "value", "index",
      "node",  "head",   "tail",  "error",  "data",  "limit", "line",  "cursor"};
  static constexpr std::array<const char*, 10> operators{
      " = ", " + ", " - ", " == ", " != ", " < ", " & ", " * ", "->", " += "};
  static constexpr std::array<const char*, 8> heads{"if (", "while (", "return ", "for (; ",
                                                    "",     "",        "",        "static int "};
  ListedLine line;
  const unsigned roll = random.next(1000);
  if (roll < 126) return line;
  const unsigned depth = random.next(random.next(7) + 1);
  if (random.next(1000) < 43) {  // 3.8 % of all lines
    for (unsigned d = 0; d < std::max(depth, 1u); ++d) line.tab();
  } else {
    line.add(std::string(4 * depth, ' '));
  }
  if (roll < 270) {
    line.add(roll < 220 ? "}" : "{");
    return line;
  }
  const bool comment = roll < 350;
  line.add(!comment ? heads[random.next(heads.size())] : roll < 310 ? "/* " : "// ");
  const bool utf8_comment = comment && random.next(340) == 0;  // one line in 4,300
  // A statement of a few terms, sometimes a long one, one line in 100 from 150 to 300 columns.
  const unsigned length_roll = random.next(1000);
  const std::size_t terms =
      length_roll < 14 ? 20 + random.next(12) : 2 + random.next(length_roll < 150 ? 12 : 7);
  for (std::size_t t = 0; t < terms && line.shown.size() < 270; ++t) {
    if (utf8_comment && (t == 0 || random.next(3) == 0)) {
      const Utf8Word& word = utf8_words[random.next(utf8_words.size())];
      line.add(word.text, word.shown);
    } else {
      line.add(words[random.next(words.size())]);
      if (random.next(4) == 0) line.add("[" + std::to_string(random.next(64)) + "]");
    }
    if (t + 1 < terms) line.add(operators[random.next(operators.size())]);
  }
  line.add(roll < 310 ? " */" : comment ? "" : ";");
  if (!comment && random.next(1000) < 55) {  // 3.6 % of all lines: a tab before a comment
    line.tab();
    line.add("/* " + std::string(words[random.next(words.size())]) + " */");
  }
  return line;
}

// The kinds of text of the UTF-8 benchmark.
enum class TextKind {
  ascii,
  cjk,
  accents_pc8_lacks,
  accents_pc8_has,
  box_drawing,
  c_with_utf8_comments
};

// One line of text of a kind, `length` bytes (20 to 139: a row at most).
inline std::string text_line(std::size_t length, Random& random, TextKind kind) {
  static constexpr std::array<const char*, 8> ascii{"the ", "list ", "of ",  "| ",
                                                    "|-- ", "ete ",  "=== ", "12 "};
  static constexpr std::array<const char*, 8> cjk{"\u6f22", "\u5b57", "\u306e", "\u6587",
                                                  "\u3002", "\u4e2d", "\uff0c", "\u8a9e"};
  static constexpr std::array<const char*, 8> lacks{"\u00f5", "\u00f8", "\u0151", "a",
                                                    "\u010d", "\u0161", "e",      " "};
  static constexpr std::array<const char*, 8> has{"\u00e9", "t",      "\u00e9 ", "gar\u00e7on ",
                                                  "\u00fc", "\u00df", "\u00c4",  "r "};
  static constexpr std::array<const char*, 8> box{"\u2502 ",
                                                  "\u251c\u2500\u2500 ",
                                                  "\u2514\u2500\u2500 ",
                                                  "\u2550\u2550\u2550",
                                                  "\u2554",
                                                  "\u2557 ",
                                                  "\u2588",
                                                  "\u2591"};
  std::string line;
  if (kind == TextKind::c_with_utf8_comments) {
    // A statement, and a comment with one UTF-8 word in it, early or late.
    line = std::string(4 * random.next(4), ' ') + "count += next(table[i]); /* ";
    const std::size_t word_at =
        line.size() +
        random.next(static_cast<unsigned>(length - std::min(length, line.size())) + 1);
    while (line.size() < word_at) line += ascii[random.next(ascii.size())];
    line += "caf\u00e9 ";
    while (line.size() + 8 < length) line += ascii[random.next(ascii.size())];
    line += " */";
    return line;
  }
  const auto& pieces = kind == TextKind::ascii               ? ascii
                       : kind == TextKind::cjk               ? cjk
                       : kind == TextKind::accents_pc8_lacks ? lacks
                       : kind == TextKind::accents_pc8_has   ? has
                                                             : box;
  for (;;) {
    const char* piece = pieces[random.next(pieces.size())];
    if (line.size() + std::char_traits<char>::length(piece) > length) break;
    line += piece;
  }
  line.append(length - line.size(), 'x');
  return line;
}

// Calls `make` with the generator, which writes a line and gives its size, until `bytes` bytes
// are written; returns the number of lines.
template <typename MakeLine>
std::size_t write_lines(std::size_t bytes, MakeLine make) {
  Random random;
  std::size_t written = 0, lines = 0;
  while (written < bytes) {
    written += make(random);
    ++lines;
  }
  return lines;
}

// A C source at `path` and, at `shown_path` (unless null), what its rows show; returns the number
// of lines.
inline std::size_t write_c_source(const char* path, std::size_t bytes,
                                  const char* shown_path = nullptr) {
  std::FILE* out = std::fopen(path, "wb");
  std::FILE* shown = std::fopen(shown_path ? shown_path : "/dev/null", "wb");
  std::size_t lines = 0;
  if (out && shown) {
    lines = write_lines(bytes, [&](Random& random) {
      ListedLine line = c_source_line(random);
      line.source += '\n';
      line.shown += '\n';
      std::fwrite(line.source.data(), 1, line.source.size(), out);
      std::fwrite(line.shown.data(), 1, line.shown.size(), shown);
      return line.source.size();
    });
  }
  if (out) std::fclose(out);
  if (shown) std::fclose(shown);
  return lines;
}

// Text of a kind: every kind has lines of the same lengths, in the same order.
inline std::size_t write_text(const char* path, std::size_t bytes, TextKind kind) {
  std::FILE* out = std::fopen(path, "wb");
  if (!out) return 0;
  Random lengths{88172645u};
  const std::size_t lines = write_lines(bytes, [&](Random& random) {
    const std::string line = text_line(20 + lengths.next(120), random, kind) + '\n';
    std::fwrite(line.data(), 1, line.size(), out);
    return line.size();
  });
  std::fclose(out);
  return lines;
}

}  // namespace bench
