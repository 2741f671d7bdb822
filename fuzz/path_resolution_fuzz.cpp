// Path resolution and directory search over a tree held in memory, built from the fuzz input.
// Every name a search lists must resolve to the entry it listed, and a search of "*.*" in each
// directory lists every entry the drive shows there, once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "platform/dos/registers.h"
#include "platform/drive/dos_path.h"
#include "platform/drive/drive.h"
#include "platform/entries/dos_wildcards.h"
#include "platform/machine.h"
#include "platform/terminal/terminal.h"
#include "support/doubles/memory_tree.h"

namespace {

constexpr std::uint8_t every_entry = 0x16;  // hidden, system and directory bits
constexpr std::size_t max_records = 48;
constexpr std::size_t max_depth = 3;
constexpr std::size_t max_component = 24;
constexpr int max_listed = 400;

// What the tree holds, by path relative to the working directory.
struct Node {
  enum class Kind { file, directory, special, link } kind;
  std::string target;  // a link's: the path of the node it names
};
using Model = std::map<std::string, Node>;

std::string parent_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}
std::string base_of(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// A record's path with empty, "." and ".." components dropped and its size bounded.
std::string tidy_path(std::string_view text) {
  std::string path;
  std::size_t depth = 0;
  std::size_t start = 0;
  while (start <= text.size() && depth < max_depth) {
    const std::size_t end = std::min(text.find('/', start), text.size());
    const std::string_view part = text.substr(start, std::min(end - start, max_component));
    if (!part.empty() && part != "." && part != "..") {
      path += (path.empty() ? "" : "/") + std::string(part);
      ++depth;
    }
    start = end + 1;
  }
  return path;
}

// A regular file or directory at the end of the links, as the drive shows it; false for a
// special entry and for the printer port's own file, LPT1 in the working directory.
bool shown(const Model& model, std::string path) {
  for (int hop = 0; hop < 16; ++hop) {
    const Node& node = model.at(path);
    if (node.kind == Node::Kind::special) return false;
    if (node.kind != Node::Kind::link) return !(node.kind == Node::Kind::file && path == "LPT1");
    path = node.target;
  }
  return false;
}

// Builds the tree: each record is an operation byte (bits 0-1: file, directory, special entry,
// link; bits 2-5: which earlier entry a link names; bit 6: read-only) and a path. Records that
// would replace an entry or go through a non-directory are left out.
Model build(support::MemoryTree& tree, const std::vector<std::string_view>& records) {
  Model model;
  std::vector<std::string> made;
  for (std::size_t i = 0; i < records.size() && i < max_records; ++i) {
    if (records[i].empty()) continue;
    const auto op = static_cast<unsigned char>(records[i][0]);
    const std::string path = tidy_path(records[i].substr(1));
    if (path.empty() || model.contains(path)) continue;
    bool blocked = false;
    for (std::string up = parent_of(path); !up.empty(); up = parent_of(up)) {
      const auto above = model.find(up);
      if (above != model.end() && above->second.kind != Node::Kind::directory) blocked = true;
    }
    const auto kind = static_cast<Node::Kind>(op & 3);
    if (blocked || (kind == Node::Kind::link && made.empty())) continue;
    for (std::string up = parent_of(path); !up.empty(); up = parent_of(up))
      model.emplace(up, Node{Node::Kind::directory, ""});
    Node node{kind, ""};
    const std::time_t when = 1'500'000'000 + 2 * static_cast<std::time_t>(i) * 86'400;
    switch (kind) {
      case Node::Kind::file:
        tree.file(path);
        tree.set_size(path, i + 1);
        tree.set_mtime(path, when);
        break;
      case Node::Kind::directory:
        tree.directory(path);
        tree.set_mtime(path, when);
        break;
      case Node::Kind::special: tree.special(path); break;
      case Node::Kind::link:
        node.target = made[(op >> 2) % made.size()];
        tree.link(path, tree.host(node.target));
        break;
    }
    if ((op & 0x40) && (kind == Node::Kind::file || kind == Node::Kind::directory))
      tree.set_read_only(path);
    model[path] = node;
    made.push_back(path);
  }
  return model;
}

bool same_entry(const platform::FoundEntry& a, const platform::FoundEntry& b) {
  return a.attribute == b.attribute && a.stamp == b.stamp && a.size == b.size && a.name == b.name;
}

// Runs a search to its end and checks each name it lists: the name, put after the search's
// directory part, resolves to an entry of that directory that shows just as the search showed
// it. Returns the host paths listed, "." and ".." left out.
std::set<std::string> listed(platform::Drive& drive, support::MemoryTree& tree,
                             const std::string& search, std::uint8_t mask) {
  const platform::DosPathParts parts = platform::split_dos_path(search);
  const std::string prefix = search.substr(0, search.size() - parts.last.size());
  std::set<std::string> names;
  std::set<std::string> paths;
  platform::FindStep step = drive.find_first(search, mask);
  FUZZ_CHECK(step.error == 0 || step.error == platform::dos_error::file_not_found ||
             step.error == platform::dos_error::path_not_found);
  if (step.error != 0) return paths;
  const platform::ResolvedPath directory = drive.resolve(prefix + ".");
  FUZZ_CHECK(directory.status == platform::ResolvedPath::Status::found && directory.is_directory);

  for (int count = 0; step.error == 0; ++count) {
    FUZZ_CHECK(count < max_listed);
    const platform::FoundEntry& entry = step.entry;
    FUZZ_CHECK(names.insert(entry.name).second);
    FUZZ_CHECK(platform::admitted(entry.attribute, mask));
    if (platform::has_wildcards(parts.last))
      FUZZ_CHECK(platform::pattern_matches(platform::search_pattern(parts.last),
                                           platform::padded_name(entry.name)));
    const platform::ResolvedPath resolved = drive.resolve(prefix + entry.name);
    FUZZ_CHECK(resolved.status == platform::ResolvedPath::Status::found);
    FUZZ_CHECK(resolved.is_directory == ((entry.attribute & 0x10) != 0));
    const std::optional<platform::HostStatus> status = tree.status(resolved.host_path);
    FUZZ_CHECK(status.has_value());
    if (entry.name == "." || entry.name == "..") {
      FUZZ_CHECK(resolved.dos_name.empty());
    } else {
      const std::string host_name = base_of(resolved.host_path);
      FUZZ_CHECK(resolved.dos_name == entry.name);
      FUZZ_CHECK(platform::host_child_path(directory.host_path, host_name) == resolved.host_path);
      const bool hidden = platform::is_hidden_name(host_name);
      FUZZ_CHECK(same_entry(platform::describe(*status, entry.name, hidden), entry));
      FUZZ_CHECK(paths.insert(resolved.host_path).second);
    }
    step = drive.find_next(step.position);
  }
  FUZZ_CHECK(step.error == platform::dos_error::no_more_files);
  return paths;
}

// Lists every directory of the model, from the working directory down, and compares what each
// listing holds with the entries the model has there.
void check_directory(platform::Drive& drive, support::MemoryTree& tree, const Model& model,
                     const std::string& dos_prefix, const std::string& relative) {
  const std::set<std::string> paths = listed(drive, tree, dos_prefix + "*.*", every_entry);
  std::set<std::string> expected;
  for (const auto& [path, node] : model) {
    if (parent_of(path) == relative && shown(model, path)) expected.insert(tree.host(path));
  }
  FUZZ_CHECK(paths == expected);
  for (const auto& [path, node] : model) {
    if (parent_of(path) != relative || node.kind != Node::Kind::directory) continue;
    // The directory's DOS name is the one its parent's listing gave; find it by resolving.
    platform::FindStep step = drive.find_first(dos_prefix + "*.*", every_entry);
    for (; step.error == 0; step = drive.find_next(step.position)) {
      if (step.entry.name == "." || step.entry.name == "..") continue;
      if (drive.resolve(dos_prefix + step.entry.name).host_path == tree.host(path)) {
        check_directory(drive, tree, model, dos_prefix + step.entry.name + "\\", path);
        break;
      }
    }
  }
}

// The DOS path the drive gives for each path of the model spelled exactly: nothing for one that
// names no regular file, and for every other a path that resolves to that file.
std::map<std::string, std::optional<std::string>> exact_paths(platform::Drive& drive,
                                                              support::MemoryTree& tree,
                                                              const Model& model) {
  std::map<std::string, std::optional<std::string>> dos_paths;
  for (const auto& [path, node] : model) {
    const std::optional<std::string> dos_path = drive.exact_dos_path(path);
    const std::optional<platform::HostStatus> status = tree.status(tree.host(path));
    const bool regular = status && status->kind == platform::HostKind::regular;
    FUZZ_CHECK(dos_path.has_value() == regular);
    if (dos_path && shown(model, path))
      FUZZ_CHECK(drive.resolve(*dos_path).host_path == tree.host(path));
    dos_paths[path] = dos_path;
  }
  return dos_paths;
}

}  // namespace

// Input: records split at NUL bytes; all but the last build the tree (see build), the last is a
// search of its own: an attribute mask byte and a DOS path that may end in wildcards.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string_view> records = texts_between_nuls(data, size);
  const std::string_view search = records.back();
  records.pop_back();

  support::MemoryTree tree;
  platform::Machine machine(
      platform::Host{&tree, &platform::host_terminal(), &platform::host_clock()},
      platform::parse_printer_target(""));
  const Model model = build(tree, records);
  check_directory(machine.drive, tree, model, "", "");
  // Names spelled exactly, asked for before any listing, get the DOS names a listing gives.
  platform::Machine asked_first(
      platform::Host{&tree, &platform::host_terminal(), &platform::host_clock()},
      platform::parse_printer_target(""));
  FUZZ_CHECK(exact_paths(asked_first.drive, tree, model) ==
             exact_paths(machine.drive, tree, model));
  check_directory(asked_first.drive, tree, model, "", "");
  if (!search.empty())
    listed(machine.drive, tree, std::string(search.substr(1)),
           static_cast<std::uint8_t>(search[0]));
  return 0;
}
