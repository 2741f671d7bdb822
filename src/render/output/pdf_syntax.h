#pragma once

// The few pieces of PDF syntax the writer puts together: numbers as short as their value allows,
// literal and text strings, each appended to a byte string.
#include <string>
#include <string_view>

namespace render {

// `value` rounded to three decimals, without a trailing zero or point: 12, 0.95, -14.4.
void append_number(std::string& out, double value);
void append_integer(std::string& out, long long value);
// A reference to object `number`: 12 0 R.
void append_reference(std::string& out, int number);
// The entries of the dictionary of a form drawn on a sheet of `width` by `length` points,
// without the brackets.
std::string form_dictionary(double width, double length);

// A literal string of bytes, `(` ... `)`, with the bytes that would end it or be read as a line
// end escaped.
void append_literal(std::string& out, std::string_view bytes);

// A text string of the document's information or outline (UTF-8 in): a literal string when it
// is printable ASCII, else UTF-16BE with its byte order mark, as a hexadecimal string.
void append_text_string(std::string& out, std::string_view utf8);
void append_text_string(std::string& out, std::u32string_view text);

// The ISO 8601 time of DocumentInfo (2026-12-23T14:05:09+01:00) as a PDF date,
// D:20261223140509+01'00'; empty when it is not of that form.
std::string pdf_date_string(std::string_view iso);

}  // namespace render
