/*
 * Gives characters one-byte codes as they turn up, then writes each face as a simple font cut down
 * to those characters. PdfFonts::of() makes a face on first request, and code_for() falls through
 * to assign() for a character the face has not met. The codes handed out there decide the code
 * range, the encoding, the subset and the Unicode map that write() produces, so write_all() has to
 * come after the last page is prepared. Without a usable font file the same codes and names still
 * go out, but with no descriptor and no embedded font.
 */
#include "render/output/pdf_font.h"

#include <fontconfig/fontconfig.h>
#include <hb-ot.h>
#include <hb-subset.h>

#include <algorithm>

#include "codepage/cp437.h"
#include "render/output/pdf_syntax.h"

namespace render {
namespace {

// The file of the listing font in the look asked for, as fontconfig finds it on this machine.
std::string font_path(bool bold, bool italic, int& index) {
  // Stays empty when nothing matches, which the constructor takes as having no font to load.
  std::string path;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(listing_font_family));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_OBLIQUE : FC_SLANT_ROMAN);
  // Both substitutions have to run before the match: they fill in the configured aliases and the
  // defaults that FcFontMatch expects. The match is the nearest font, not necessarily the family
  // asked for, which is why write() reads the name from the face itself.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    FcChar8* file = nullptr;
    // The string belongs to the match, so it is copied into path before the pattern is destroyed.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
      path = reinterpret_cast<char*>(file);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return path;
}

// Reads a signed value: the bytes FF 38 give -200. The casts to unsigned char keep a low byte of
// 0x80 or more from spreading its sign over the high byte.
int big_endian_16(const char* at) {
  return static_cast<short>((static_cast<unsigned char>(at[0]) << 8) |
                            static_cast<unsigned char>(at[1]));
}

// A name token: bytes that are no regular characters of a name written as #XX.
void append_name(std::string& out, const std::string& name) {
  static constexpr char hex[] = "0123456789ABCDEF";
  out.push_back('/');
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    // The space, control bytes and bytes from 0x7F up are escaped, as are the delimiters and #
    // itself, which would otherwise read as the start of an escape: "A B" becomes /A#20B.
    const bool plain = byte > 0x20 && byte < 0x7F &&
                       std::string_view("()<>[]{}/%#").find(c) == std::string_view::npos;
    if (plain) {
      out.push_back(c);
    } else {
      out.push_back('#');
      out.push_back(hex[byte >> 4]);
      out.push_back(hex[byte & 0xF]);
    }
  }
}

// Writes only the low eight bits, so callers can pass a whole 16-bit unit for its second byte and
// the unit shifted by eight for its first.
void append_hex_byte(std::string& out, unsigned byte) {
  static constexpr char hex[] = "0123456789ABCDEF";
  out.push_back(hex[(byte >> 4) & 0xF]);
  out.push_back(hex[byte & 0xF]);
}

// The code space is a single byte, 00 to FF, matching the one-byte codes the font is shown with;
// write() puts the bfchar sections between this head and the tail.
constexpr std::string_view to_unicode_head =
    "/CIDInit/ProcSet findresource begin\n12 dict begin\nbegincmap\n"
    "/CIDSystemInfo<</Registry(Adobe)/Ordering(UCS)/Supplement 0>>def\n"
    "/CMapName/Adobe-Identity-UCS def\n/CMapType 2 def\n"
    "1 begincodespacerange\n<00><FF>\nendcodespacerange\n";
constexpr std::string_view to_unicode_tail =
    "endcmap\nCMapName currentdict/CMap defineresource pop\nend\nend\n";

}  // namespace

// The object number is reserved at once, so pages can refer to the face long before write() fills
// it in. The table of codes gets its full size here and is never resized.
PdfFont::PdfFont(PdfFile& file, bool bold, bool italic, int index)
    : file_(file),
      italic_(italic),
      object_(file.reserve()),
      resource_name_("F" + std::to_string(index)),
      fast_codes_(0x10000, -1) {
  int face_index = 0;
  const std::string path = font_path(bold, italic, face_index);
  if (!path.empty()) blob_ = hb_blob_create_from_file_or_fail(path.c_str());
  if (blob_ != nullptr) {
    face_ = hb_face_create(blob_, static_cast<unsigned>(face_index));
    font_ = hb_font_create(face_);
    hb_codepoint_t zero = 0;
    // The width of "0" stands for every character of the face. A new HarfBuzz font is scaled to
    // its units per em, so dividing by them gives a share of the size: 1233 of 2048 units is about
    // 0.602. Without a font or a positive advance the default of 0.6 stays.
    if (hb_font_get_nominal_glyph(font_, '0', &zero)) {
      const double advance = hb_font_get_glyph_h_advance(font_, zero);
      if (advance > 0) advance_per_em_ = advance / hb_face_get_upem(face_);
    }
  }
}

// The destroy calls accept null, so a face that found no font needs no checks here.
PdfFont::~PdfFont() {
  hb_font_destroy(font_);
  hb_face_destroy(face_);
  hb_blob_destroy(blob_);
}

// Picks a free byte for a character that has none and records it in all three tables. The
// character's own code page byte comes first, then a byte from the first loop below, then whatever
// is left; once given, a code never changes.
unsigned char PdfFont::assign(char32_t code) {
  // A page holds characters of the Basic Multilingual Plane; anything past it prints as "?".
  if (code >= fast_codes_.size()) return code_for(U'?');
  int chosen = -1;
  // A result of 0 counts as no byte of its own, and the space is always asked for at 0x20.
  const unsigned char preferred = code == U' ' ? 0x20 : codepage::cp437_byte(code);
  if (preferred != 0 && !used_[preferred]) {
    chosen = preferred;
  } else {
    // Control codes first: they are the bytes no character of code page 437 needs as its own.
    for (int candidate = 1; candidate < 256 && chosen < 0; ++candidate)
      if (!used_[candidate] && (codepage::cp437_glyphs[candidate] == 0 || candidate < 0x20))
        chosen = candidate;
    for (int candidate = 0; candidate < 256 && chosen < 0; ++candidate)
      if (!used_[candidate]) chosen = candidate;
  }
  if (chosen < 0) {
    // Every code is taken: the character prints as "?" from now on.
    const unsigned char question = code == U'?' ? '?' : code_for(U'?');
    fast_codes_[code] = question;
    return question;
  }
  used_[chosen] = true;
  characters_[chosen] = code;
  fast_codes_[code] = static_cast<short>(chosen);
  return static_cast<unsigned char>(chosen);
}

// The font's own name is preferred because the embedded subset keeps it. A missing, empty or
// .notdef name gives way to one built from the code point: U+2500 becomes uni2500.
std::string PdfFont::glyph_name(char32_t code) const {
  char name[64] = {};
  hb_codepoint_t glyph = 0;
  if (font_ != nullptr && hb_font_get_nominal_glyph(font_, code, &glyph) &&
      hb_font_get_glyph_name(font_, glyph, name, sizeof name) && name[0] != 0 &&
      std::string_view(name) != ".notdef")
    return name;
  std::snprintf(name, sizeof name, code < 0x10000 ? "uni%04X" : "u%06X",
                static_cast<unsigned>(code));
  return name;
}

// Six capitals that differ between cuts of different characters, as a subset's name needs.
std::string PdfFont::subset_tag() const {
  // The last digit of the resource name is the face's slot, so the faces start from different
  // values.
  unsigned long long hash = 1469598103934665603ull + (italic_ ? 7 : 0) + resource_name_.back();
  // A code point fits in 21 bits, so the byte code shifted above it does not overlap. The tag thus
  // depends on which code each character got as well as on the characters. write() calls this
  // twice and needs the same answer, so no code may be assigned in between.
  for (std::size_t code = 0; code < characters_.size(); ++code)
    if (used_[code]) hash = (hash ^ (characters_[code] + (code << 21))) * 1099511628211ull;
  std::string tag;
  for (int i = 0; i < 6; ++i, hash /= 26) tag.push_back(static_cast<char>('A' + hash % 26));
  return tag;
}

// Returns an empty string whenever there is no face or the cut fails; write() then falls back to a
// font that is not embedded.
std::string PdfFont::font_file() const {
  if (face_ == nullptr) return {};
  hb_subset_input_t* input = hb_subset_input_create_or_fail();
  if (input == nullptr) return {};
  hb_set_t* unicodes = hb_subset_input_unicode_set(input);
  for (std::size_t code = 0; code < characters_.size(); ++code)
    if (used_[code]) hb_set_add(unicodes, characters_[code]);
  // The glyph names stay, so that a reader finds each glyph by the name the encoding gives it;
  // the shaping tables go, as a PDF shows glyphs already placed.
  hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_GLYPH_NAMES);
  hb_set_t* dropped = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
  for (const hb_tag_t tag :
       {HB_TAG('G', 'S', 'U', 'B'), HB_TAG('G', 'P', 'O', 'S'), HB_TAG('G', 'D', 'E', 'F'),
        HB_TAG('k', 'e', 'r', 'n'), HB_TAG('F', 'F', 'T', 'M'), HB_TAG('m', 'a', 't', 'h')})
    hb_set_add(dropped, tag);
  std::string bytes;
  if (hb_face_t* subset = hb_subset_or_fail(face_, input)) {
    hb_blob_t* blob = hb_face_reference_blob(subset);
    unsigned length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    // The data belongs to the blob, so the bytes are copied before it is released.
    bytes.assign(data, length);
    hb_blob_destroy(blob);
    hb_face_destroy(subset);
  }
  hb_subset_input_destroy(input);
  return bytes;
}

// Everything is written from the final codes, the font dictionary first. It can name the
// descriptor and the map before they exist because their numbers are reserved beforehand.
void PdfFont::write() {
  int first = 256, last = -1;
  for (int code = 0; code < 256; ++code)
    if (used_[code]) first = std::min(first, code), last = std::max(last, code);
  if (last < 0) first = last = 0x20;  // a face asked for that printed nothing

  const std::string file_bytes = font_file();
  // Taken from the face that was really loaded; the fixed name serves when there is no face or it
  // has no PostScript name.
  const std::string base_name = [this] {
    if (face_ != nullptr) {
      char name[128] = {};
      unsigned size = sizeof name;
      if (hb_ot_name_get_utf8(face_, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &size,
                              name) > 0)
        return std::string(name);
    }
    return std::string("DejaVuSansMono");
  }();
  // Glyph widths count in thousandths of the font size, so an advance of 0.6 becomes 600.
  const double width = advance_per_em_ * 1000;

  std::string font = "<</Type/Font/Subtype/TrueType/BaseFont";
  if (file_bytes.empty()) {
    // No font on this machine to embed: the reader's own Courier, of the same width.
    font += "/Courier";
  } else {
    append_name(font, subset_tag() + "+" + base_name);
  }
  font += "/FirstChar ";
  append_integer(font, first);
  font += "/LastChar ";
  append_integer(font, last);
  font += "/Widths[";
  // Every code from first to last needs a width, used or not, since readers index the array by
  // code minus first.
  for (int code = first; code <= last; ++code) {
    append_number(font, width);
    font.push_back(code == last ? ']' : ' ');
  }
  font += "/Encoding<</Type/Encoding/Differences[";
  for (int code = first; code <= last; ++code) {
    if (!used_[code]) continue;
    // A number starts each run of used codes and the names after it count up by themselves: codes
    // 32, 65 and 66 give 32/space 65/A/B. Testing for first also keeps code 0 from looking at the
    // entry before the array.
    if (code == first || !used_[code - 1]) {
      font.push_back(' ');
      append_integer(font, code);
    }
    append_name(font, glyph_name(characters_[code]));
  }
  font += "]>>";
  // Zero can mean "no descriptor" because object 0 is the head of the free list and never a real
  // object. File bytes exist only if a face does, so the block below can use the face freely.
  const int descriptor = file_bytes.empty() ? 0 : file_.reserve();
  const int to_unicode = file_.reserve();
  if (descriptor != 0) {
    font += "/FontDescriptor ";
    append_integer(font, descriptor);
    font += " 0 R";
  }
  font += "/ToUnicode ";
  append_integer(font, to_unicode);
  font += " 0 R>>";
  file_.object(object_, font);

  if (descriptor != 0) {
    // Turns font units into thousandths of an em: with 2048 units per em, an ascender of 1901
    // becomes 928.
    const double unit = 1000.0 / hb_face_get_upem(face_);
    int box[4] = {0, -300, 600, 1000};
    hb_blob_t* head = hb_face_reference_table(face_, HB_TAG('h', 'e', 'a', 'd'));
    unsigned head_size = 0;
    const char* head_data = hb_blob_get_data(head, &head_size);
    // The four corners of the bounding box are signed 16-bit values at bytes 36 to 43 of the head
    // table; a shorter or absent table leaves the defaults.
    if (head_size >= 44)
      for (int i = 0; i < 4; ++i) box[i] = big_endian_16(head_data + 36 + 2 * i);
    hb_blob_destroy(head);
    hb_position_t ascender = 0, descender = 0, cap_height = 0;
    hb_ot_metrics_get_position(font_, HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER, &ascender);
    hb_ot_metrics_get_position(font_, HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER, &descender);
    if (!hb_ot_metrics_get_position(font_, HB_OT_METRICS_TAG_CAP_HEIGHT, &cap_height))
      cap_height = ascender;
    const double slant = hb_style_get_value(font_, HB_STYLE_TAG_SLANT_ANGLE);

    const int file_object = file_.reserve();
    std::string text = "<</Type/FontDescriptor/FontName";
    append_name(text, subset_tag() + "+" + base_name);
    text += "/FontFamily(DejaVu Sans Mono)/Flags ";
    append_integer(text, 1 + 32 + (italic_ ? 64 : 0));  // fixed pitch, not symbolic, italic
    text += "/FontBBox[";
    for (int i = 0; i < 4; ++i) {
      append_integer(text, static_cast<long long>(box[i] * unit));
      text.push_back(i == 3 ? ']' : ' ');
    }
    text += "/ItalicAngle ";
    append_number(text, slant);
    text += "/Ascent ";
    append_integer(text, static_cast<long long>(ascender * unit));
    text += "/Descent ";
    append_integer(text, static_cast<long long>(descender * unit));
    text += "/CapHeight ";
    append_integer(text, static_cast<long long>(cap_height * unit));
    text += "/StemV 80/FontFile2 ";
    append_integer(text, file_object);
    text += " 0 R>>";
    file_.object(descriptor, text);
    // Length1 is the size of the font file before compression.
    std::string length = "/Length1 ";
    append_integer(length, static_cast<long long>(file_bytes.size()));
    file_.stream(file_object, length, file_bytes);
  }

  std::string cmap(to_unicode_head);
  std::vector<int> codes;
  for (int code = 0; code < 256; ++code)
    if (used_[code]) codes.push_back(code);
  // A bfchar section may hold at most 100 entries, so 230 codes go out as 100, 100 and 30. A line
  // pairs a code with its UTF-16 text: <41><0041>.
  for (std::size_t start = 0; start < codes.size(); start += 100) {
    const std::size_t end = std::min(codes.size(), start + 100);
    append_integer(cmap, static_cast<long long>(end - start));
    cmap += " beginbfchar\n";
    for (std::size_t i = start; i < end; ++i) {
      cmap.push_back('<');
      append_hex_byte(cmap, static_cast<unsigned>(codes[i]));
      cmap += "><";
      const char32_t code = characters_[codes[i]];
      if (code >= 0x10000) {
        const char32_t rest = code - 0x10000;
        const unsigned high = 0xD800 + (rest >> 10), low = 0xDC00 + (rest & 0x3FF);
        for (const unsigned unit : {high, low})
          append_hex_byte(cmap, unit >> 8), append_hex_byte(cmap, unit);
      } else {
        append_hex_byte(cmap, code >> 8);
        append_hex_byte(cmap, code);
      }
      cmap += ">\n";
    }
    cmap += "endbfchar\n";
  }
  cmap += to_unicode_tail;
  file_.stream(to_unicode, "", cmap);
}

// Bold counts 1 and italic 2, so bold oblique is slot 3 and is named F3. The face sits behind a
// pointer, so the reference returned stays good when other faces are made.
PdfFont& PdfFonts::of(const FontCell& cell) {
  const int slot = (cell.bold ? 1 : 0) + (cell.italic ? 2 : 0);
  if (!faces_[slot]) faces_[slot] = std::make_unique<PdfFont>(file_, cell.bold, cell.italic, slot);
  return *faces_[slot];
}

void PdfFonts::prepare(const Page& page) {
  const FontCell* last = nullptr;
  PdfFont* font = nullptr;
  for (const Glyph& glyph : page.glyphs) {
    // Glyphs of one font tend to follow each other, so the face is looked up only when the font
    // changes.
    if (last == nullptr || !(*last == glyph.font)) {
      font = &of(glyph.font);
      font->code_for(U' ');
      last = &glyph.font;
    }
    font->code_for(glyph.code);
  }
}

// Looks no page asked for have no face and are skipped, so the names can have gaps, such as F0 and
// F2.
std::string PdfFonts::write_all() {
  std::string entries;
  for (const auto& face : faces_) {
    if (!face) continue;
    face->write();
    append_name(entries, face->resource_name());
    entries.push_back(' ');
    append_integer(entries, face->object());
    entries += " 0 R";
  }
  return entries;
}

}  // namespace render
