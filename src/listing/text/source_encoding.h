#pragma once

#include <optional>
#include <string>
#include <string_view>

// How the bytes of a source are read: the encodings a user may name for them.
namespace listing {

enum class SourceEncoding {
  detect,  // a well-formed UTF-8 line is UTF-8, any other is PC-8 bytes
  utf8,    // every line UTF-8; a byte that starts no character prints as "?"
  latin1,  // ISO 8859-1: each byte is the character of that number
  cp1252,  // Windows code page 1252: Latin-1 with typographic marks at 80h-9Fh
  cp437,   // PC-8 bytes as they are
};

// The encoding of that name, in any case: "utf-8" (or "utf8"), "latin1" (or "latin-1",
// "iso-8859-1"), "cp1252" (or "windows-1252"), "cp437" (or "pc8", "ibm437"); nothing for
// another.
std::optional<SourceEncoding> source_encoding_named(std::string_view name);

// `text` (which holds a byte from 80h) written as well-formed UTF-8 into `out`, read as
// `encoding`: a Latin-1 or CP1252 byte becomes its character, a byte of a UTF-8 text that starts
// no well-formed character becomes U+FFFD. ASCII stays byte for byte, so what comes first in
// `text` comes first in `out`. Only for latin1, cp1252 and utf8.
void recode_as_utf8(std::string_view text, SourceEncoding encoding, std::string& out);

}  // namespace listing
