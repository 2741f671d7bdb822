#pragma once

// One source file listed through the listing alone, over a host held in memory: every write
// request the listing made, and the stream after the first page header with the date of later
// headers as "DATE".

#include <string>
#include <vector>

#include "io/channels.h"
#include "listing/file_listing.h"
#include "support/pcl_stream.h"
#include "support/program_run.h"
#include "support/recording_files.h"
#include "support/scripted_host_files.h"

namespace test_support {

class ListedFile {
 public:
  // Opens the printer and the source "F.TXT" holding `content`; list() prints it.
  explicit ListedFile(const std::string& content) {
    host.add_source("F.TXT", content);
    io::open_printer(io::printer_channel, "LPT1");
    io::open_source_file(io::source_channel, "F.TXT");
  }
  ~ListedFile() { io::close_all_channels(); }
  ListedFile(const ListedFile&) = delete;
  ListedFile& operator=(const ListedFile&) = delete;

  void list() {
    date_before = support::today_text();
    listing::list_file("f.txt", trap);
    date_after = support::today_text();
  }

  // The write requests after the first page header.
  std::vector<std::string> rows() const {
    const auto& writes = recorder.writes();
    return {writes.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(8, writes.size())),
            writes.end()};
  }

  // rows() as one stream, the dates of the page headers replaced by "DATE".
  std::string stream() const {
    std::string joined;
    for (const std::string& write : rows()) joined += write;
    for (const std::string& date : {date_before, date_after}) {
      std::string undated;
      std::size_t from = 0;
      for (std::size_t at; (at = joined.find(date, from)) != std::string::npos; from = at + date.size())
        undated.append(joined, from, at - from).append("DATE");
      joined = undated.append(joined, from);
    }
    return joined;
  }

  ScriptedHostFiles host;
  RecordingFiles recorder{host};
  platform::ScopedHostFiles in_force{recorder};
  listing::Trap trap = listing::Trap::printer_error;
  std::string date_before;
  std::string date_after;
};

// The stream of a listing of "F.TXT" after its first page header (see ListedFile::stream).
inline std::string listed_stream(const std::string& content) {
  ListedFile file(content);
  file.list();
  return file.stream();
}

// The page header of page `page` of "F.TXT", dated "DATE": X = 85, gaps of 75 and 73 blanks.
inline std::string header_of_page(int page) {
  return support::header_stream("DATE", 75, "F.TXT", 73, std::to_string(page));
}

}  // namespace test_support
