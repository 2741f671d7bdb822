// --help, README.md and the manual page tell a user the same things: the options, the targets
// of the printer port and the exit statuses. Each is read as a list of terms with their
// descriptions, and every document must give every term that any of them gives.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/runs/program_run.h"
#include "support/temp_dir.h"

namespace {

using Terms = std::map<std::string, std::string>;  // term -> its description

// One user document split into its three lists. The terms stay as the document spells them;
// options_of, targets_of and statuses_of bring them to a common form before they are compared, and
// the name serves only the failure messages.
struct Document {
  std::string name;
  Terms options, targets, statuses;
};

// A file that cannot be opened reads as empty text, so its lists come out empty and the test fails
// on the missing terms rather than here.
std::string read_source_file(const std::string& name) {
  std::ifstream in(std::string(PRNBAR_SOURCE_DIR) + "/" + name, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The search resumes after the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or the loop would never end.
std::string replace_all(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  // Text of blanks alone gives an empty string; without this return, substr would be called with
  // npos and throw.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// --help: under a heading line, entries whose term starts within the first 6 columns, and
// description lines indented further.
Terms help_block(const std::vector<std::string>& lines, const std::string& heading) {
  Terms terms;
  std::string last;
  bool inside = false;
  for (const std::string& line : lines) {
    if (!inside) {
      // A prefix is enough here, so whatever follows the heading on its line does not matter. The
      // first line that starts with it opens the block, and the next blank line closes it.
      inside = line.rfind(heading, 0) == 0;
      continue;
    }
    if (trimmed(line).empty()) break;
    const std::size_t indent = line.find_first_not_of(' ');
    if (indent <= 6) {
      const std::string entry = trimmed(line);
      // Two blanks part the term from its description, since a term may hold single blanks: "-o
      // TARGET  Print there" gives the term "-o TARGET". With no such gap the whole entry is the
      // term, and its description comes from the lines below.
      const std::size_t gap = entry.find("  ");
      last = entry.substr(0, gap);
      terms[last] = gap == std::string::npos ? "" : trimmed(entry.substr(gap));
    } else if (!last.empty()) {
      // Wrapped lines are joined with one blank, so that a phrase broken across two lines can
      // still be found by the test's word search.
      terms[last] += " " + trimmed(line);
    }
  }
  return terms;
}

// README: the first table after the heading, its first column the term.
Terms readme_table(const std::vector<std::string>& lines, const std::string& heading) {
  Terms terms;
  bool inside = false;
  int rows = 0;
  for (const std::string& line : lines) {
    if (!inside) {
      // Unlike the --help heading, this one must be the whole line.
      inside = line == heading;
      continue;
    }
    // Text between the heading and the table is passed over; once a row has been seen, the first
    // line that is not a row ends the table.
    if (line.rfind("|", 0) != 0) {
      if (rows > 0) break;
      continue;
    }
    if (++rows <= 2) continue;  // the header and its rule
    // An escaped bar belongs to a cell, as in the target |COMMAND. It becomes the byte 1 while the
    // line is split at the bars and is turned back in each cell afterwards.
    const std::string cells_text = replace_all(replace_all(line, "\\|", "\x01"), "`", "");
    std::vector<std::string> cells;
    std::istringstream in(cells_text);
    for (std::string cell; std::getline(in, cell, '|');)
      cells.push_back(trimmed(replace_all(cell, "\x01", "|")));
    // The bar that opens a row makes an empty cell 0, so "| 0 | done |" splits into "", "0" and
    // "done": the term is cell 1 and its description cell 2.
    if (cells.size() >= 3) terms[cells[1]] = cells[2];
  }
  return terms;
}

// A line of the manual page as it reads: font macros and escapes taken out.
std::string roff_text(const std::string& line) {
  static const std::set<std::string> joined = {"BI", "BR", "IR", "RB", "RI", "IB"};
  std::string text = line;
  if (line.size() > 1 && line[0] == '.') {
    const std::size_t space = line.find(' ');
    const std::string macro =
        line.substr(1, space == std::string::npos ? std::string::npos : space - 1);
    if (macro == "B" || macro == "I" || joined.count(macro)) {
      std::vector<std::string> arguments;
      std::string current;
      // A pair of quotes makes an argument even when nothing stands between them; the second flag
      // remembers that quotes were seen, so an empty argument is kept.
      bool quoted = false, any = false;
      for (std::size_t i = space == std::string::npos ? line.size() : space + 1; i < line.size();
           ++i) {
        const char c = line[i];
        if (c == '"') {
          quoted = !quoted;
          any = true;
        } else if (c == ' ' && !quoted) {
          if (any || !current.empty()) arguments.push_back(current);
          current.clear();
          any = false;
        } else {
          current += c;
        }
      }
      // No blank follows the last argument, so it is added here.
      if (any || !current.empty()) arguments.push_back(current);
      text.clear();
      for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0 && !joined.count(macro)) text += ' ';
        text += arguments[i];
      }
    }
  }
  text = std::regex_replace(text, std::regex(R"(\\f[BIRP])"), "");
  // The innermost call runs first: \- becomes a hyphen before \e becomes a backslash, so a
  // backslash made from \e cannot combine with a hyphen after it.
  return replace_all(replace_all(replace_all(text, "\\-", "-"), "\\e", "\\"), "\\&", "");
}

// The manual page: the .TP entries of a section, the line after .TP the term.
Terms man_section(const std::vector<std::string>& lines, const std::string& section) {
  Terms terms;
  std::string last;
  bool inside = false, term_next = false;
  for (const std::string& line : lines) {
    if (line.rfind(".SH", 0) == 0) {
      inside = line == ".SH " + section;
      continue;
    }
    if (!inside) continue;
    if (line == ".TP") {
      term_next = true;
    } else if (term_next) {
      last = trimmed(roff_text(line));
      // The bare lookup creates the entry, so a term counts even if no description follows.
      terms[last];
      term_next = false;
    } else if (line.rfind(".SS", 0) == 0 || line == ".PP") {
      // A subsection or a new paragraph ends the entry; the text after it is not added to the last
      // term's description.
      last.clear();
    } else if (!last.empty()) {
      terms[last] += " " + roff_text(line);
    }
  }
  return terms;
}

std::vector<Document> documents() {
  support::TempDir dir;
  const std::vector<std::string> help =
      lines_of(support::run_prnbar({dir.path(), {"--help"}}).console);
  const std::vector<std::string> readme = lines_of(read_source_file("README.md"));
  const std::vector<std::string> man = lines_of(read_source_file("man/prnbar.1.in"));
  return {
      {"--help", help_block(help, "Options"), help_block(help, "TARGET"),
       help_block(help, "Exit status")},
      {"README.md", readme_table(readme, "## Using it"),
       readme_table(readme, "## Reaching a printer"), readme_table(readme, "## Exit status")},
      {"prnbar.1", man_section(man, "OPTIONS"), man_section(man, "TARGETS"),
       man_section(man, "EXIT STATUS")},
  };
}

// Each option that a term spells: "-o TARGET, --output=TARGET" gives -o and --output.
std::map<std::string, std::string> options_of(const Terms& terms) {
  std::map<std::string, std::string> options;
  // A spelling must start the term or follow a blank or comma, so a hyphen inside a word does not
  // count. The lookahead checks what follows without consuming it, leaving that separator free to
  // open the next spelling. The last alternative takes the bare "--".
  const std::regex spelling(R"((?:^|[ ,])(--?[A-Za-z][A-Za-z-]*|--)(?=[ =,]|$))");
  for (const auto& [term, description] : terms)
    for (std::sregex_iterator it(term.begin(), term.end(), spelling), end; it != end; ++it)
      options[(*it)[1]] = description;
  return options;
}

// Each target form that a term gives: "pdf:a4:PATH, pdf:letter:PATH" gives two.
std::map<std::string, std::string> targets_of(const Terms& terms) {
  std::map<std::string, std::string> targets;
  for (const auto& [term, description] : terms) {
    // Only a comma with a blank after it separates forms; it becomes a newline so that getline can
    // split there.
    std::istringstream forms(replace_all(term, ", ", "\n"));
    for (std::string form; std::getline(forms, form);) targets[trimmed(form)] = description;
  }
  return targets;
}

// "128 + N" and "128+N" are one status.
std::map<std::string, std::string> statuses_of(const Terms& terms) {
  std::map<std::string, std::string> statuses;
  for (const auto& [term, description] : terms) statuses[replace_all(term, " ", "")] = description;
  return statuses;
}

std::set<std::string> keys(const std::map<std::string, std::string>& items) {
  std::set<std::string> names;
  for (const auto& item : items) names.insert(item.first);
  return names;
}

TEST(Documentation, HelpReadmeAndManualPageTellTheSameThings) {
  const std::vector<Document> docs = documents();
  // The expected sets are written out because comparing the documents with each other would not
  // notice a term dropped from, or added to, all of them at once.
  const std::set<std::string> expected_options = {
      "-o", "--output", "-P",         "--printer", "-n",     "--copies",  "-O",
      "-q", "--quiet",  "--encoding", "-h",        "--help", "--version", "--"};
  const std::set<std::string> expected_targets = {"unset or empty",
                                                  "|COMMAND",
                                                  "socket://HOST[:PORT]",
                                                  "pdf:PATH",
                                                  "pdf:a4:PATH",
                                                  "pdf:letter:PATH",
                                                  "-",
                                                  "pdf:-",
                                                  "pdf:a4:-",
                                                  "pdf:letter:-",
                                                  "anything else"};
  const std::set<std::string> expected_statuses = {"0", "1", "2", "128+N", "130"};

  struct Kind {
    const char* what;
    std::set<std::string> expected;
    std::map<std::string, std::string> (*items)(const Document&);
  };
  const Kind kinds[] = {
      {"options", expected_options, [](const Document& d) { return options_of(d.options); }},
      {"targets", expected_targets, [](const Document& d) { return targets_of(d.targets); }},
      {"exit statuses", expected_statuses,
       [](const Document& d) { return statuses_of(d.statuses); }},
  };
  for (const Kind& kind : kinds) {
    std::set<std::string> given;
    for (const Document& doc : docs)
      for (const std::string& name : keys(kind.items(doc))) given.insert(name);
    // First the union of all documents is held against the expected set, then each document
    // against the union, so the second check names the document that lacks a term.
    EXPECT_EQ(given, kind.expected) << kind.what << " that the documents give";
    for (const Document& doc : docs)
      EXPECT_EQ(keys(kind.items(doc)), given) << doc.name << ": " << kind.what;
  }

  // What the descriptions must tell, in every document.
  const std::vector<std::tuple<const char*, std::string, std::string>> told = {
      {"options", "-o", ".pdf"},
      {"options", "-o", "PRNBAR_LPT1"},
      {"options", "-P", "lp -d QUEUE"},
      {"options", "--printer", "default queue"},
      {"options", "-o", "standard output"},
      {"options", "-O", "lp -o"},
      {"options", "--encoding", "latin1"},
      {"exit statuses", "1", "left out"},
      {"exit statuses", "1", "no file"},
      {"exit statuses", "2", "unknown option"},
      {"exit statuses", "2", "printer"},
      {"exit statuses", "128+N", "SIGTERM"},
      {"exit statuses", "130", "Ctrl+C"},
  };
  for (const Document& doc : docs) {
    for (const auto& [what, name, words] : told) {
      // Any kind other than "options" is looked up among the statuses, so a row about targets
      // would need a branch of its own.
      const std::map<std::string, std::string> items =
          std::string(what) == "options" ? options_of(doc.options) : statuses_of(doc.statuses);
      const auto found = items.find(name);
      // This must be an ASSERT, since the next check dereferences the iterator; a missing name
      // therefore ends the test at once.
      ASSERT_NE(found, items.end()) << doc.name << ": " << name;
      EXPECT_NE(found->second.find(words), std::string::npos)
          << doc.name << ": " << name << " does not tell " << words << ": " << found->second;
    }
  }
}

}  // namespace
