#include "listing/text/pc8.h"

#include <array>
#include <cstdint>

namespace listing {
namespace {

// The characters of 80h-FFh, in byte order (code page 437, with the no-break space at FFh).
constexpr std::array<char16_t, 128> upper_half = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80h: Ç ü é â ä à å ç
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88h: ê ë è ï î ì Ä Å
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90h: É æ Æ ô ö ò û ù
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98h: ÿ Ö Ü ¢ £ ¥ ₧ ƒ
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0h: á í ó ú ñ Ñ ª º
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8h: ¿ ⌐ ¬ ½ ¼ ¡ « »
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0h: ░ ▒ ▓ │ ┤ ╡ ╢ ╖
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8h: ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0h: └ ┴ ┬ ├ ─ ┼ ╞ ╟
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8h: ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0h: ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8h: ╪ ┘ ┌ █ ▄ ▌ ▐ ▀
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0h: α ß Γ π Σ σ µ τ
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8h: Φ Θ Ω δ ∞ φ ε ∩
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0h: ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8h: ° ∙ · √ ⁿ ² ■ (nbsp)
};

// The glyphs that the printer shows for the control bytes 01h-1Fh, in byte order, and for 7Fh.
constexpr std::array<char16_t, 31> control_glyphs = {
    0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,          // 01h: ☺ ☻ ♥ ♦ ♣ ♠ •
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08h: ◘ ○ ◙ ♂ ♀ ♪ ♫ ☼
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10h: ► ◄ ↕ ‼ ¶ § ▬ ↨
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18h: ↑ ↓ → ← ∟ ↔ ▲ ▼
};
constexpr char16_t delete_glyph = 0x2302;  // ⌂

// The byte of every character from 80h to FFFFh that prints as one byte: its own glyph's byte,
// or the ASCII look-alike of a typographic quote or dash; 0 for the rest. One lookup per
// character, with no search.
constexpr auto beyond_ascii = [] {
  std::array<unsigned char, pc8_table_size> table{};
  for (std::size_t k = 0; k < upper_half.size(); ++k) table[upper_half[k]] = static_cast<unsigned char>(0x80 + k);
  for (std::size_t k = 0; k < control_glyphs.size(); ++k) {
    table[control_glyphs[k]] = static_cast<unsigned char>(0x01 + k);
  }
  table[delete_glyph] = 0x7f;
  for (const char16_t quote : {0x2018, 0x2019, 0x201A, 0x201B, 0x2032}) table[quote] = '\'';  // and prime
  for (const char16_t quote : {0x201C, 0x201D, 0x201E, 0x201F, 0x2033}) table[quote] = '"';   // and double prime
  for (const char16_t dash : {0x2010, 0x2011, 0x2012, 0x2013, 0x2014, 0x2015, 0x2212}) table[dash] = '-';
  return table;
}();

}  // namespace

const std::array<unsigned char, pc8_table_size> pc8_bytes = beyond_ascii;

void append_pc8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
    return;
  }
  const unsigned char byte = c < pc8_table_size ? pc8_bytes[c] : 0;
  if (byte != 0) {
    out.push_back(static_cast<char>(byte));
  } else {
    out.append(c == horizontal_ellipsis ? "..." : "?");
  }
}

}  // namespace listing
