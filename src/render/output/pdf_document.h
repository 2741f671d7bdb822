#pragma once

// A PDF of pages added one at a time: each page is turned into its content, written out and
// forgotten, so the memory does not grow with the number of pages (only each object's offset
// is kept). Every page shares one set of resources and a listing's pages one drawing of their
// bands and, page after page of a file, of the date and name in their header; each face of the font
// is embedded once, at the end, cut to the characters used.
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "render/output/byte_writer.h"
#include "render/output/pdf_file.h"
#include "render/output/pdf_font.h"
#include "render/output/pdf_page_content.h"
#include "render/page.h"

namespace render {

// What a PDF says about itself: its title, the program that made it and when.
struct DocumentInfo {
  std::string title;
  std::string creator;
  std::string created;  // ISO 8601 with the offset from UTC, as pdf_date writes it
};

// `when` in local time as ISO 8601 with its offset from UTC: 2026-12-23T14:05:09+01:00; with
// `in_utc`, in UTC whatever the time zone: 2026-12-23T13:05:09+00:00.
std::string pdf_date(std::time_t when, bool in_utc = false);

class PdfDocument {
 public:
  // `helpers` threads make and compress the pages' text while the next pages are added.
  PdfDocument(ByteWriter writer, const DocumentInfo& info,
              unsigned helpers = default_helper_threads());
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  void add(const Page& page);
  // An entry of the document's outline, at its top level after the entries before it, that
  // leads to the page added last.
  void outline_last_page(const std::string& title);
  // Called with the number of pages written so far each time a page has gone out.
  void on_page_written(std::function<void(long)> callback) { page_written_ = std::move(callback); }
  // Writes the rest of the document; true when every byte was written. A document without a
  // page gets one blank page, so that it is still a valid PDF.
  bool finish();
  bool failed() const { return file_.failed(); }
  long pages() const { return pages_; }

 private:
  struct OutlineEntry {
    std::string title;
    int page;    // the page object
    double top;  // the page's height in points
  };
  void write_page(const Page& page);
  void write_outline();

  PdfFile file_;
  PdfFonts fonts_;
  PdfBands bands_;
  int resources_;  // the object of the resources every page and form shares
  PdfRepeatedRows rows_;
  DocumentInfo info_;
  int catalog_, page_tree_, info_object_;
  std::string media_box_;  // the first page's, which the page tree gives every page
  // The page tree has two levels: its root, and a node for each hundred pages in turn, written
  // once full, so that only the nodes' numbers are kept.
  static constexpr int pages_per_node = 100;
  void write_node();
  long pages_ = 0;
  int last_page_ = 0;  // the page object added last
  int node_ = 0;       // the node of the pages being added
  int node_pages_ = 0;
  std::string node_kids_;
  std::vector<int> nodes_;  // the nodes written
  double last_height_ = 0;
  std::vector<OutlineEntry> outline_;
  int outline_root_ = 0;
  std::string content_;
  // The copies of pages handed to the helpers, used again once they are done with them.
  std::vector<std::shared_ptr<Page>> page_copies_;
  std::function<void(long)> page_written_;
  bool finished_ = false;
  bool ok_ = true;
};

}  // namespace render
