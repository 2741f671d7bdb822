#include "render/pcl/pc8_symbols.h"

#include "codepage/cp437.h"

namespace render {

// Each byte prints as the character code page 437 shows for it, which is also its text in a PDF.
// The printer's own PC-8 draws 7Eh as a small tilde and FEh as a small square; the page shows the
// ASCII tilde and the black square there, so that a reader finds in the PDF the text the source
// holds. 00h shows nothing and prints as a blank cell.
char32_t pc8_code_point(unsigned char byte) { return codepage::cp437_glyphs[byte]; }

}  // namespace render
