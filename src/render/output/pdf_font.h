#pragma once

// The listing font in a PDF: DejaVu Sans Mono, one face for each look a page asks for (regular,
// bold, oblique, bold oblique), each a simple TrueType font of one-byte codes. A character gets
// its code when first printed (its PC-8 byte where that is free, so that ASCII stays ASCII) and
// keeps it for the whole document. At the end each face is embedded once, cut to the characters
// the document used, with the map back to Unicode that search and copy read.
#include <hb.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "render/output/pdf_file.h"
#include "render/page.h"

namespace render {

class PdfFont {
 public:
  PdfFont(PdfFile& file, bool bold, bool italic, int index);
  ~PdfFont();
  PdfFont(const PdfFont&) = delete;
  PdfFont& operator=(const PdfFont&) = delete;

  // The byte that prints `code`; a character past the 256 the face can hold prints as `?`.
  unsigned char code_for(char32_t code) {
    if (code < fast_codes_.size() && fast_codes_[code] >= 0)
      return static_cast<unsigned char>(fast_codes_[code]);
    return assign(code);
  }
  // The monospace advance as a share of the font size.
  double advance_per_em() const { return advance_per_em_; }
  int object() const { return object_; }
  // Its name in a page's resources: /F0 to /F3.
  const std::string& resource_name() const { return resource_name_; }
  // Writes the font, its descriptor, the cut font file and its Unicode map.
  void write();

 private:
  unsigned char assign(char32_t code);
  std::string glyph_name(char32_t code) const;
  std::string subset_tag() const;
  std::string font_file() const;

  PdfFile& file_;
  bool italic_;
  int object_;
  std::string resource_name_;
  hb_blob_t* blob_ = nullptr;
  hb_face_t* face_ = nullptr;
  hb_font_t* font_ = nullptr;
  double advance_per_em_ = 0.6;
  std::array<char32_t, 256> characters_{};  // by code; 0: free
  std::array<bool, 256> used_{};
  // By code point of the Basic Multilingual Plane; -1: none yet. Only the first use of a
  // character writes its entry, so a page whose characters all have theirs can be looked up
  // on another thread while this one gives new characters their codes.
  std::vector<short> fast_codes_;
};

// The faces of one document, made as pages first ask for them.
class PdfFonts {
 public:
  explicit PdfFonts(PdfFile& file) : file_(file) {}
  PdfFont& of(const FontCell& cell);
  // Gives every character of `page` its code, and the blank of each face it uses: then the
  // page's text can be made on another thread, which only looks codes up, while this one
  // goes on with the next pages.
  void prepare(const Page& page);
  // The resources' /Font dictionary entries of every face made, and each face written.
  std::string write_all();

 private:
  PdfFile& file_;
  std::array<std::unique_ptr<PdfFont>, 4> faces_;
};

}  // namespace render
