#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/drive/directory_search.h"
#include "platform/drive/directory_view.h"
#include "platform/drive/dos_path.h"
#include "platform/drive/port_file.h"
#include "platform/entries/find_data_area.h"
#include "platform/entries/found_entry.h"
#include "platform/tree/host_tree.h"

// Drive C: over the host tree: the DOS view of every directory the program has looked at, and the
// current directory. Directory search and the lookup of a name for an open go through the same
// walk and the same views, so a name that a search gave opens the file the search saw. A
// directory is read once and its view kept for the run; it is read again only where the view
// may be out of date: a name it lacks, an entry gone since, or a wildcard search in a directory
// whose modification stamp has moved since the read.
namespace platform {

// What the drive's lookup of a DOS path found.
struct ResolvedPath {
  enum class Status {
    found,           // host_path names a shown regular file or directory
    not_found,       // the directory exists but holds no entry of that name
    path_not_found,  // a directory part does not exist, is not a directory, or the drive is not C:
    device,          // the last component names the printer port (LPT1, PRN, any extension)
  };
  Status status = Status::not_found;
  std::string host_path;
  bool is_directory = false;
  // found by a name: the DOS name of the last component; empty for a path that ends in a
  // separator, "." or "..".
  std::string dos_name;
};

class Drive {
 public:
  // Takes the tree's working directory as the current directory; `port` tells the printer
  // port's own file, which the drive never shows. `port` must outlive the drive.
  Drive(HostTree& tree, PortFileSource& port);
  // The searches hold this drive: it stays where it was made.
  Drive(const Drive&) = delete;
  Drive& operator=(const Drive&) = delete;

  // The absolute host path of the current directory; empty when the host could not give it.
  const std::string& current_host_directory() const { return current_; }
  // The current directory as a DOS path of DOS names, without drive and leading backslash
  // ("HOME\ANN\SRC", "" for the root); nothing when some component has no DOS name.
  std::optional<std::string> current_dos_directory();

  // Resolves a DOS path without wildcards (absolute or relative to the current directory, "\" and
  // "/" both separators, components matched against the DOS names of their directory, then
  // against host names). A path that ends in a separator names its directory. The entry is
  // checked against the host once; the printer port's own file is never found.
  ResolvedPath resolve(std::string_view dos_path);
  // The DOS path that reaches the regular file named exactly `host_path` (absolute, or relative
  // to the current directory; "/" separates, every other component a host name in its own case,
  // "." and ".." as the DOS walk takes them), each component under its DOS name: with Foo.cpp
  // and foo.cpp in src, "src/foo.cpp" gives "SRC\FOO~1.CPP". Nothing when `host_path` spelled
  // so names no regular file.
  std::optional<std::string> exact_dos_path(std::string_view host_path);
  // Opens the regular file that `dos_path` names for reading; never a directory, a FIFO or the
  // printer port's own file, even when one took the name's place since the lookup.
  HostOpening open_source(std::string_view dos_path);

  // Find First: snapshots the entries of the directory's view that `search` (its last component
  // may hold wildcards) matches and `mask` admits; "." and ".." first in a subdirectory, then
  // byte order of host names. A last component without wildcards matches at
  // most the one entry that resolving it finds. The host's status of an entry is taken when
  // the entry is handed out, so only entries handed out cost a status.
  // Errors: 3 for a path that cannot be walked, 2 when nothing matches.
  FindStep find_first(std::string_view search, std::uint8_t mask) {
    return search_.find_first(search, mask);
  }
  // Find Next from where `position` stands; error 18 when nothing is left.
  FindStep find_next(FindPosition position) { return search_.find_next(position); }
  // How many more matches the search at `position` has, counted from its snapshot without the
  // host's status of each (an entry gone since the read still counts; the port's own file does
  // not); the search ends. 0 for a search that has ended.
  std::uint32_t count_left(FindPosition position) { return search_.count_left(position); }

  // Starts afresh over `tree`: forgets every view and search and takes the tree's working
  // directory again.
  void restart(HostTree& tree);

  // The latest contents of a host directory, read now when it was never read; null when it
  // cannot be read.
  std::shared_ptr<const DirectoryContents> contents_of(const std::string& host_directory);

 private:
  // The search walks the directories and checks entries as the drive does.
  friend class DirectorySearch;

  // How a directory's view is taken: as the drive holds it, read first when there is none;
  // `checked` reads it again when the directory's stamp has moved since; `fresh` always does.
  enum class Reading { cached, checked, fresh };

  std::shared_ptr<const DirectoryContents> read(const std::string& host_directory, Reading reading);
  // The view of a host directory that holds the entry `component` names (`find` gives it, or
  // `find_exact_host_name` when `exact`), with that entry in `entry`: the held view, else a
  // fresh read, since the directory may have changed (for `exact`, only when its stamp has
  // moved). Where neither has it, the latest view and a null `entry`; null when the directory
  // cannot be read.
  std::shared_ptr<const DirectoryContents> contents_holding(const std::string& host_directory,
                                                            std::string_view component,
                                                            bool directory_wanted, bool exact,
                                                            const DirectoryEntry*& entry);
  std::optional<DirectoryEntry> entry_in(const std::string& host_directory,
                                         std::string_view component, bool directory_wanted,
                                         bool exact = false);
  std::optional<HostLocation> walk(const DosPathParts& parts);
  ResolvedPath resolve(std::string_view dos_path, const std::optional<FileIdentity>& port_file);
  // The port's own file, as the port tells it from the current directory.
  const PortFile& port_file() { return port_.own_file(*tree_, current_); }
  std::optional<FileIdentity> port_file_identity() { return port_file().identity; }
  // The host's status of what `host_path` names now, when the drive shows it; the one check of
  // an entry against the host, for searches and opens alike.
  std::optional<HostStatus> shown_status(const std::string& host_path,
                                         const std::optional<FileIdentity>& port_file);

  HostTree* tree_;
  PortFileSource& port_;
  std::string current_;
  HostLocation current_location_;  // current_ taken apart, where every relative walk starts
  std::unordered_map<std::string, DirectoryView> views_;
  DirectorySearch search_{*this};
};

}  // namespace platform
