#pragma once

// One source file listed through the listing alone, in a run of its own over a tree held in
// memory: the bytes that reached the printer, and the stream after the first page header with
// the date of the headers as "DATE".

#include <string>

#include "io/channels/channels.h"
#include "listing/file_listing.h"
#include "support/pcl_stream.h"
#include "support/runs/program_run.h"
#include "support/test_run.h"

namespace support {

class ListedFile {
 public:
  // Opens the printer and the source "F.TXT" holding `content`; list() prints it.
  explicit ListedFile(const std::string& content) {
    run.tree.file("F.TXT", content);
    io::open_printer(run.io, io::printer_channel, "LPT1");
    io::open_source_file(run.io, io::source_channel, "F.TXT");
  }
  ListedFile(const ListedFile&) = delete;
  ListedFile& operator=(const ListedFile&) = delete;

  // Lists the file; once it is listed, the printer channel hands the host what it holds.
  void list() {
    date_before = support::today_text();
    try {
      listing::list_file(run.io, "f.txt", trap, listing::NameForm::dos, encoding);
    } catch (...) {
      date_after = support::today_text();
      throw;
    }
    date_after = support::today_text();
    io::hand_to_host(io::binary_channel(run.io, io::printer_channel));
  }

  // Every byte that reached the printer, the dates of the page headers replaced by "DATE".
  std::string printed() const {
    std::string joined = run.files.passed();
    for (const std::string& date : {date_before, date_after}) {
      std::string undated;
      std::size_t from = 0;
      for (std::size_t at; (at = joined.find(date, from)) != std::string::npos;
           from = at + date.size())
        undated.append(joined, from, at - from).append("DATE");
      joined = undated.append(joined, from);
    }
    return joined;
  }

  // printed() after the first page header.
  std::string stream() const {
    const std::size_t header = support::header_stream("DATE", 75, "F.TXT", 73, "1").size();
    const std::string all = printed();
    return all.size() < header ? std::string() : all.substr(header);
  }

  TestRun run;  // dropped with the file, it closes what the listing left open
  listing::Trap trap = listing::Trap::printer_error;
  listing::SourceEncoding encoding =
      listing::SourceEncoding::detect;  // how list() reads the source
  std::string date_before;
  std::string date_after;
};

// The stream of a listing of "F.TXT" after its first page header (see ListedFile::stream).
inline std::string listed_stream(const std::string& content, listing::SourceEncoding encoding =
                                                                 listing::SourceEncoding::detect) {
  ListedFile file(content);
  file.encoding = encoding;
  file.list();
  return file.stream();
}

// The page header of page `page` of "F.TXT", dated "DATE": X = 85, gaps of 75 and 73 blanks.
inline std::string header_of_page(int page) {
  return support::header_stream("DATE", 75, "F.TXT", 73, std::to_string(page));
}

}  // namespace support
