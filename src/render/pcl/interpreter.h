#pragma once

// A PCL 5 printer for the streams a listing job holds: text in symbol set PC-8, the page and
// font set-up, cursor moves, rectangles and macros with automatic overlay. Every other sequence
// is read by the general syntax and skipped. Pages go to the sink one at a time as they are
// ejected, so memory does not grow with the length of the stream; the caps on macros, page
// content, pages and macro work keep any byte stream at all bounded.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <string>

#include "render/page.h"
#include "render/pcl/pcl_parser.h"

namespace render {

// What a PCL printer keeps between commands: page format, spacing, margins, font, cursor and
// the rectangle being built. All lengths in dots (1/300 inch); y from the top of the sheet.
struct PrintEnvironment {
  PageFormat format;
  double hmi = 30;  // horizontal motion index: one column
  double vmi = 50;  // vertical motion index: one line
  double left_margin = 0;
  double right_margin = 2400;
  double top_margin = 150;
  double text_length = 3000;  // from the top margin down to where a line feed ejects the page
  bool perforation_skip = true;
  int line_termination = 0;  // 1: CR is CR LF; 2: LF and FF begin with CR; 3: both
  FontCell font;
  double x = 0;
  double y = 0;
  double rect_width = 0;
  double rect_height = 0;
  int pattern = 0;  // grey percentage or hatch number for the next rectangle

  // The page a reset starts: 10 characters and 6 lines per inch, half-inch top margin.
  static PrintEnvironment defaults(Paper paper, Orientation orientation);

  // Margins and text length as a new page format has them, the cursor at the top of form.
  void set_format(const PageFormat& format);
  // Text length that a page of this top margin has by default: to half an inch from the bottom.
  void default_text_length();
  double top_of_form() const { return std::min(top_margin + 0.75 * vmi, format.sheet_length); }
  double text_bottom() const { return top_margin + text_length; }
};

// The macros a stream has defined, by ID. Bounded: a macro holds at most `max_macro_bytes`
// (a longer definition is dropped whole) and at most `max_macros` are kept.
class MacroStore {
 public:
  static constexpr std::size_t max_macro_bytes = 32 * 1024;
  static constexpr std::size_t max_macros = 64;

  // Starts recording macro `id`; bytes go to `record` until `finish_recording`.
  void start_recording(int id);
  bool recording() const { return recording_; }
  void record(unsigned char byte);
  // Drops the last bytes recorded, leaving `size` (the stop command is not part of the macro).
  std::size_t recorded_size() const { return buffer_.size(); }
  void finish_recording(std::size_t size);

  // The content of macro `id`, or null when there is none.
  const std::string* find(int id) const;
  void erase(int id) { macros_.erase(id); }
  void erase_all() { macros_.clear(); }
  void erase_temporary();
  void set_permanent(int id, bool permanent);

 private:
  struct Macro {
    std::string bytes;
    bool permanent = false;
  };
  std::map<int, Macro> macros_;
  bool recording_ = false;
  bool overflow_ = false;
  int recording_id_ = 0;
  std::string buffer_;
};

using PageSink = std::function<void(const Page&)>;

class Interpreter : private PclEvents {
 public:
  static constexpr std::size_t max_page_items = 256 * 1024;  // glyphs and rectangles on a page
  static constexpr long max_pages = 1'000'000;

  // `paper` is the printer's own paper, used until the stream selects a size.
  Interpreter(Paper paper, PageSink sink);

  void feed(const unsigned char* bytes, std::size_t size);
  // The end of the stream: a page that holds anything is ejected, as a printer does.
  void finish();

  long pages() const { return pages_; }

 private:
  void text(unsigned char byte) override;
  void escape(unsigned char byte) override;
  void command(const Command& command) override;
  void data(unsigned char byte) override;

  void feed_byte(unsigned char byte);
  void print(unsigned char byte);
  void line_feed();
  void form_feed();
  void carriage_return();
  void eject(bool always);
  void reset();
  void change_format(Paper paper, Orientation orientation);
  void add_rect(int fill_type);

  void cursor_command(const Command& c);
  void layout_command(const Command& c);
  void font_command(const Command& c);
  void rect_command(const Command& c);
  void macro_command(const Command& c);
  void expect_data_of(const Command& c);

  void run_macro(int id);
  void run_overlay();
  bool room_on_page() const;

  Paper default_paper_;
  PageSink sink_;
  PclParser parser_;
  PclParser* active_parser_ = &parser_;
  PrintEnvironment env_;
  Page page_;
  bool marked_ = false;
  long pages_ = 0;

  MacroStore macros_;
  int macro_id_ = 0;
  int overlay_id_ = -1;  // the macro run at every page end, or -1
  int macro_depth_ = 0;
  bool in_overlay_ = false;
  bool transparent_ = false;  // the outstanding data is printed
  bool hpgl_ = false;         // inside HP-GL/2, which is skipped up to the next escape
  std::size_t sequence_start_ = 0;
  long long macro_budget_;  // macro bytes that may still run; grows with the stream
};

}  // namespace render
