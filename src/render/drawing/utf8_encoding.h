#pragma once

// The UTF-8 form of the code points a page holds (all in the Basic Multilingual Plane).
namespace render {

// Appends the UTF-8 bytes of `code` to `out` (a string or a vector of char); returns how many.
template <typename Bytes>
int append_utf8(Bytes& out, char32_t code) {
  auto put = [&](unsigned value) { out.push_back(static_cast<char>(value)); };
  if (code < 0x80) {
    put(code);
    return 1;
  }
  if (code < 0x800) {
    put(0xC0 | (code >> 6));
    put(0x80 | (code & 0x3F));
    return 2;
  }
  put(0xE0 | (code >> 12));
  put(0x80 | ((code >> 6) & 0x3F));
  put(0x80 | (code & 0x3F));
  return 3;
}

}  // namespace render
