/*
 * Builds a PDF page by page: each page's content is queued for output as it is added, while the
 * objects that sum up the document wait for finish(). Numbers reserved early let a page name its
 * resources, tree node and content before those are written. write_page() puts the bands and any
 * repeated row into the content itself and leaves the remaining text to a job working on a copy of
 * the page. After finish(), further pages and outline entries are ignored.
 */
#include "render/output/pdf_document.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

#include "posix/environment.h"
#include "render/output/pdf_syntax.h"

namespace render {
namespace {

// An identifier of the file, made of what it says about itself and its size.
std::string file_id(const DocumentInfo& info, long pages) {
  // Two running 64-bit values over the same text, the second also seeded with the page count.
  // Nothing random enters, so equal info and page count give the same identifier.
  unsigned long long a = 1469598103934665603ull,
                     b = 0x9E3779B97F4A7C15ull ^ static_cast<unsigned long long>(pages);
  for (const std::string* text : {&info.title, &info.creator, &info.created})
    for (const char c : *text) {
      a = (a ^ static_cast<unsigned char>(c)) * 1099511628211ull;
      b = (b + static_cast<unsigned char>(c)) * 0xBF58476D1CE4E5B9ull;
    }
  // Two values of 16 hex digits each, and the terminating null.
  char id[33];
  std::snprintf(id, sizeof id, "%016llX%016llX", a, b);
  return id;
}

}  // namespace

std::string pdf_date(std::time_t when, bool in_utc) {
  const std::optional<posix::LocalTime> local =
      in_utc ? posix::utc_time(when) : posix::local_time(when);
  if (!local) return {};
  char text[64];
  // An offset of 19800 seconds is 330 minutes, printed as +05:30.
  const long offset_minutes = local->offset_from_utc / 60;
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld", local->year,
                local->month, local->day, local->hour, local->minute, local->second,
                offset_minutes < 0 ? '-' : '+', std::labs(offset_minutes) / 60,
                std::labs(offset_minutes) % 60);
  return text;
}

// Members are initialized in the order the class declares them: file_ must come first, since the
// others write to it, and resources_ before rows_, which is given its number.
PdfDocument::PdfDocument(ByteWriter writer, const DocumentInfo& info, unsigned helpers)
    : file_(std::move(writer), helpers),
      fonts_(file_),
      bands_(file_),
      resources_(file_.reserve()),
      rows_(file_, resources_),
      info_(info) {
  catalog_ = file_.reserve();
  page_tree_ = file_.reserve();
  info_object_ = file_.reserve();
}

// Finishing also waits for every job still queued, and those jobs point to fonts_, which is
// destroyed before file_ and its helper threads.
PdfDocument::~PdfDocument() { finish(); }

void PdfDocument::add(const Page& page) {
  if (finished_ || failed()) return;
  write_page(page);
  if (page_written_) page_written_(pages());
}

void PdfDocument::write_page(const Page& page) {
  content_.clear();
  bands_.append(page, content_);
  fonts_.prepare(page);
  const FirstRow first_row =
      rows_.append(page, fonts_, content_) ? FirstRow::after_copied_part : FirstRow::whole;
  const int page_object = file_.reserve();
  const int content_object = file_.reserve();
  // Kept for outline_last_page(), whose entry leads to the top of this page.
  last_height_ = sheet_length_points(page);
  std::string box = "[0 0 ";
  append_number(box, sheet_width_points(page));
  box.push_back(' ');
  append_number(box, last_height_);
  box.push_back(']');
  // The pages share their resources and, mostly, their size: both are the page tree's, and
  // a page of another size than the first says its own.
  if (pages_ == 0) media_box_ = box;
  // The first page of a node reserves the node's number, so that its pages can name their parent
  // long before write_node() writes it.
  if (node_pages_ == 0) node_ = file_.reserve();
  std::string text = "<</Type/Page/Parent ";
  append_reference(text, node_);
  if (box != media_box_) text += "/MediaBox" + box;
  text += "/Contents ";
  append_reference(text, content_object);
  text += ">>";
  file_.packed_object(page_object, text);
  // The text is made on a helper with the compression; the page is copied for it, as the
  // interpreter reuses its own.
  std::shared_ptr<Page> glyphs;
  // A count of 1 means that only page_copies_ holds the copy. The job's own reference is dropped
  // on this thread, when the file writes the finished job and clears its `make`.
  for (const std::shared_ptr<Page>& copy : page_copies_)
    if (copy.use_count() == 1) glyphs = copy;  // no helper holds it any more
  if (!glyphs) glyphs = page_copies_.emplace_back(std::make_shared<Page>());
  *glyphs = page;
  // The content so far holds the bands and the repeated row; the job appends the rest of the text
  // to it. `first_row` tells it whether part of the first row is drawn already.
  file_.stream_soon(content_object, "", std::move(content_),
                    [glyphs, fonts = &fonts_, first_row](std::string& data) {
                      append_page_text(*glyphs, *fonts, data, first_row);
                    });
  ++pages_;
  last_page_ = page_object;
  if (!node_kids_.empty()) node_kids_.push_back(' ');
  append_reference(node_kids_, page_object);
  // 250 pages make nodes of 100, 100 and 50; finish() writes the last, partly filled one.
  if (++node_pages_ == pages_per_node) write_node();
}

void PdfDocument::write_node() {
  // After exactly 200 pages finish() finds no page waiting, and no empty node is written.
  if (node_pages_ == 0) return;
  std::string text = "<</Type/Pages/Parent ";
  append_reference(text, page_tree_);
  text += "/Count ";
  append_integer(text, node_pages_);
  text += "/Kids[";
  text += node_kids_;
  text += "]>>";
  file_.packed_object(node_, text);
  nodes_.push_back(node_);
  node_kids_.clear();
  node_pages_ = 0;
}

void PdfDocument::outline_last_page(const std::string& title) {
  if (finished_ || failed() || pages_ == 0) return;
  outline_.push_back({title, last_page_, last_height_});
}

void PdfDocument::write_outline() {
  if (outline_.empty()) return;
  outline_root_ = file_.reserve();
  std::vector<int> items;
  // All numbers are reserved before the first entry is written, because /Next names an entry that
  // comes later.
  for (std::size_t i = 0; i < outline_.size(); ++i) items.push_back(file_.reserve());
  for (std::size_t i = 0; i < outline_.size(); ++i) {
    std::string text = "<</Title";
    append_text_string(text, outline_[i].title);
    text += "/Parent ";
    append_reference(text, outline_root_);
    if (i > 0) {
      text += "/Prev ";
      append_reference(text, items[i - 1]);
    }
    if (i + 1 < outline_.size()) {
      text += "/Next ";
      append_reference(text, items[i + 1]);
    }
    // The page's top left corner, at the reader's zoom.
    text += "/Dest[";
    append_reference(text, outline_[i].page);
    text += "/XYZ 0 ";
    append_number(text, outline_[i].top);
    text += " 0]>>";
    file_.object(items[i], text);
  }
  std::string root = "<</Type/Outlines/First ";
  append_reference(root, items.front());
  root += "/Last ";
  append_reference(root, items.back());
  root += "/Count ";
  append_integer(root, static_cast<long long>(items.size()));
  root += ">>";
  file_.object(outline_root_, root);
}

bool PdfDocument::finish() {
  // A repeated call, such as the destructor's after the caller's own, only returns the first
  // result.
  if (finished_) return ok_;
  finished_ = true;
  if (pages_ == 0 && !failed()) {
    Page blank;
    // Goes straight to write_page(): add() would refuse the page now that finished_ is set.
    blank.format = page_format(Paper::letter, Orientation::landscape);
    write_page(blank);
  }
  write_node();
  std::string resources = "<</Font<<";
  // The fonts wait until after the last page, since only then are all the characters used known.
  resources += fonts_.write_all();
  resources += ">>/XObject<<";
  resources += bands_.resource_entries();
  resources += rows_.resource_entries();
  resources += ">>/ProcSet[/PDF/Text]>>";
  file_.object(resources_, resources);
  std::string tree = "<</Type/Pages/Resources ";
  append_reference(tree, resources_);
  tree += "/MediaBox";
  tree += media_box_;
  tree += "/Count ";
  // The count is of pages, not of nodes: 250 pages give /Count 250 with three /Kids.
  append_integer(tree, pages());
  tree += "/Kids[";
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    if (i > 0) tree.push_back(i % 8 == 0 ? '\n' : ' ');
    append_reference(tree, nodes_[i]);
  }
  tree += "]>>";
  file_.object(page_tree_, tree);
  write_outline();

  std::string catalog = "<</Type/Catalog/Pages ";
  append_reference(catalog, page_tree_);
  // Object numbers start at 1, so 0 means that no outline was written.
  if (outline_root_ != 0) {
    catalog += "/Outlines ";
    append_reference(catalog, outline_root_);
  }
  catalog += ">>";
  file_.object(catalog_, catalog);

  std::string info = "<</Title";
  append_text_string(info, info_.title);
  info += "/Creator";
  append_text_string(info, info_.creator);
  info += "/Producer";
  append_text_string(info, info_.creator);
  const std::string date = pdf_date_string(info_.created);
  if (!date.empty()) {
    info += "/CreationDate";
    append_literal(info, date);
  }
  info += ">>";
  file_.object(info_object_, info);
  // Comes last, as it writes the cross-reference table, which must list the place of every object.
  ok_ = file_.finish(catalog_, info_object_, file_id(info_, pages()));
  return ok_;
}

}  // namespace render
