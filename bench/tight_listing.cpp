// The yardstick of the listing benchmark: a single-pass C-style program that writes the same
// printer stream as prnbar for one source file of LF-ended lines of any shape prnbar's listing
// meets in ordinary code: tabs, lines longer than a row, UTF-8 (through the program's own decoder
// and PC-8 table; the program's test of printable ASCII picks the lines that need none of this)
// and other bytes from 80h, and control bytes (NUL too) sent as transparent data. It refuses
// what ordinary code does not hold (CR, form feed, 1Ah, a byte order mark, lines over 32,766
// bytes), since its stream would differ there.
//
// 64 KiB reads; a line of printable ASCII that fits a row is copied once into the output buffer,
// which goes out about 64 KiB at a time; in any other line runs of printable ASCII are copied a
// row's rest at a time and the other characters one by one; line numbers are counted in place.
//
//   tight_listing SOURCE NAME TARGET
//
// NAME is the file name shown in the page header. TARGET is a path, `|COMMAND` (run by the
// shell, the stream on its standard input) or `socket://HOST:PORT`.

#include <fcntl.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>

#include "io/texts/byte_scans.h"
#include "listing/text/pc8.h"
#include "listing/text/utf8.h"

namespace {

constexpr size_t read_size = 64 * 1024;
constexpr size_t longest_line = 32766;
constexpr size_t out_size = 1024 * 1024;
constexpr size_t flush_size = 64 * 1024;  // the output goes out in blocks of this size, as prnbar's
constexpr size_t row_width = 150;
constexpr int rows_per_page = 40;
constexpr int most_rows = 41;
// Room for the most one row can add: its start, 150 characters of 6 bytes each (a control byte
// as transparent data), its end, a form feed and a page header.
constexpr size_t row_room = 7 + row_width * 6 + 2 + 1 + 512;
// Each row starts below flush_size, so the buffer always has room for it.
static_assert(flush_size + row_room <= out_size);

char in[read_size + longest_line + 1];
char out[out_size];
size_t fill = 0;
int out_fd = -1;

void die(const char* what) {
  std::perror(what);
  std::exit(2);
}

[[noreturn]] void refuse(const char* what) {
  std::fprintf(stderr, "tight_listing: the source holds %s\n", what);
  std::exit(2);
}

void flush() {
  for (size_t done = 0; done < fill;) {
    const ssize_t n = ::write(out_fd, out + done, fill - done);
    if (n <= 0) die("write");
    done += static_cast<size_t>(n);
  }
  fill = 0;
}

inline void put(const char* bytes, size_t count) {
  std::memcpy(out + fill, bytes, count);
  fill += count;
}

void put(const char* text) { put(text, std::strlen(text)); }

// The job set-up: reset, landscape, PC-8, the line-printer font, and macro 1 drawing the bands.
void job_setup() {
  put("\x1b"
      "E"
      "\x1b"
      "&l1O"
      "\x1b"
      "(10U"
      "\x1b"
      "(s0p16.6h8.5v0s0b0T"
      "\x1b"
      "&f1Y"
      "\x1b"
      "&f0X"
      "\x1b"
      "&l6D"
      "\x1b"
      "&a0L"
      "\x1b"
      "&l0E"
      "\x1b"
      "&l51F");
  for (int y = 150; y <= 2250; y += 300) {
    char band[64];
    std::snprintf(band, sizeof band, "\x1b*p0x%dY\x1b*c3150A\x1b*c150B\x1b*c5G\x1b*c2P", y);
    put(band);
  }
  put("\x1b"
      "&f1X"
      "\x1b"
      "&f4X");
}

char header_start[512];  // everything of a page header up to the page number
size_t header_start_size = 0;

void make_header_start(const char* name) {
  const time_t now = std::time(nullptr);
  const tm* local = std::localtime(&now);
  const int name_size = static_cast<int>(std::strlen(name));
  const int x = (175 - name_size) / 2;
  char upper[64];
  for (int i = 0; i <= name_size && i < 63; ++i)
    upper[i] = static_cast<char>(std::toupper(name[i]));
  upper[63] = '\0';
  header_start_size = static_cast<size_t>(std::snprintf(
      header_start, sizeof header_start,
      "\x1b&l6D\x1b&a0L\x1b&l0E\x1b&l51F\x1b*p0x185Y%02d-%02d-%04d%*s%s%*sPage: ",
      local->tm_mon + 1, local->tm_mday, local->tm_year + 1900, x - 10, "", upper, x - 12, ""));
}

int page = 1;
int rows = 0;            // rows on the current page
size_t column = 0;       // characters on the current row
size_t line_column = 0;  // characters of the current line, for its tab stops

void page_header() {
  put(header_start, header_start_size);
  char digits[16];
  put(digits, static_cast<size_t>(std::snprintf(digits, sizeof digits, "%d", page)));
  put("\r\n\r\n\r\n", 6);
}

void page_break() {
  put("\f", 1);
  rows = 0;
  ++page;
  page_header();
}

inline void end_row() {
  put("\r\n", 2);
  ++rows;
}

// One character of a line that is not one plain row: a new continuation row when the row is
// full, then its byte, a control byte as transparent data.
inline void put_character(unsigned char byte) {
  if (column == row_width) {
    end_row();
    if (rows == most_rows) page_break();
    if (fill >= flush_size) flush();
    put("       ", 7);
    column = 0;
  }
  if (byte < 0x20 || byte == 0x7f) put("\x1b&p1X", 5);
  out[fill++] = static_cast<char>(byte);
  ++column;
  ++line_column;
}

// True when the line, which holds a byte from 80h, is well-formed UTF-8 (the program's decoder).
bool is_utf8(std::string_view line) {
  size_t at = 0;
  while (at < line.size() && static_cast<unsigned char>(line[at]) < 0x80) ++at;
  while (at < line.size()) {
    if (listing::decode_character(line, at) == listing::not_utf8) return false;
  }
  return true;
}

// `count` bytes of `bytes` (a run of printable ASCII) or of blanks (`bytes` null), a row's rest
// at a time.
void put_run(const unsigned char* bytes, size_t count) {
  while (count > 0) {
    if (column == row_width) {  // starts the next row
      put_character(bytes ? *bytes++ : ' ');
      --count;
      continue;
    }
    const size_t part = std::min(count, row_width - column);
    if (bytes) {
      put(reinterpret_cast<const char*>(bytes), part);
      bytes += part;
    } else {
      std::memset(out + fill, ' ', part);
      fill += part;
    }
    count -= part;
    column += part;
    line_column += part;
  }
}

// A line with a tab, a control byte, a byte from 80h or more than a row's characters.
void put_line_slowly(const unsigned char* p, const unsigned char* end) {
  const std::string_view line(reinterpret_cast<const char*>(p), static_cast<size_t>(end - p));
  int utf8 = -1;  // not known until the first byte from 80h
  column = 0;
  line_column = 0;
  while (p < end) {
    const unsigned char byte = *p;
    if (byte >= 0x20 && byte < 0x7f) {
      // A run of printable ASCII goes out a row's rest at a time.
      const unsigned char* run = p;
      while (run < end && *run >= 0x20 && *run < 0x7f) ++run;
      put_run(p, static_cast<size_t>(run - p));
      p = run;
    } else if (byte == '\t') {
      put_run(nullptr, 8 - line_column % 8);
      ++p;
    } else if (byte == '\r' || byte == '\f' || byte == 0x1a) {
      refuse("CR, form feed or 1Ah");
    } else if (byte < 0x80 || (utf8 < 0 && (utf8 = is_utf8(line)) == 0) || !utf8) {
      put_character(byte);
      ++p;
    } else {
      size_t at = static_cast<size_t>(p - reinterpret_cast<const unsigned char*>(line.data()));
      const char32_t c = listing::decode_character(line, at);
      p = reinterpret_cast<const unsigned char*>(line.data()) + at;
      const unsigned char mapped = c < listing::pc8_table_size ? listing::pc8_bytes[c] : 0;
      if (mapped != 0) {
        put_character(mapped);
      } else if (c == listing::horizontal_ellipsis) {
        for (int k = 0; k < 3; ++k) put_character('.');
      } else {
        put_character('?');
      }
    }
  }
}

void put_line(const char* line, size_t length, char* number) {
  for (int i = 4; i >= 0 && ++number[i] > '9'; --i) number[i] = '0';
  if (fill >= flush_size) flush();
  if (rows >= rows_per_page) page_break();  // a page starts when a row is to go on it
  put(number, 7);
  // Anything but printable ASCII, or too long, with the program's own test of 8 bytes at a time.
  if (length <= row_width && io::is_printable_ascii({line, length})) {
    put(line, length);
  } else {
    const auto* bytes = reinterpret_cast<const unsigned char*>(line);
    put_line_slowly(bytes, bytes + length);
  }
  end_row();
}

int open_target(const char* target, FILE** command) {
  if (target[0] == '|') {
    *command = ::popen(target + 1, "w");
    if (!*command) die("popen");
    return ::fileno(*command);
  }
  if (std::strncmp(target, "socket://", 9) == 0) {
    char host[256];
    std::snprintf(host, sizeof host, "%s", target + 9);
    char* colon = std::strrchr(host, ':');
    const char* port = "9100";
    if (colon) {
      *colon = '\0';
      port = colon + 1;
    }
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host, port, &hints, &found) != 0 || !found) die("getaddrinfo");
    const int fd = ::socket(found->ai_family, found->ai_socktype, found->ai_protocol);
    if (fd < 0 || ::connect(fd, found->ai_addr, found->ai_addrlen) != 0) die("connect");
    ::freeaddrinfo(found);
    return fd;
  }
  const int fd = ::open(target, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) die(target);
  return fd;
}

void close_target(const char* target, FILE* command) {
  if (command) {
    if (::pclose(command) != 0) die("pclose");
    return;
  }
  if (std::strncmp(target, "socket://", 9) == 0) {
    // As the printer port does: end the sending side, wait for the printer to close.
    ::shutdown(out_fd, SHUT_WR);
    char drain[256];
    while (::read(out_fd, drain, sizeof drain) > 0) {
    }
  }
  if (::close(out_fd) != 0) die("close");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: tight_listing SOURCE NAME TARGET\n");
    return 2;
  }
  const int in_fd = ::open(argv[1], O_RDONLY);
  if (in_fd < 0) die(argv[1]);
  FILE* command = nullptr;
  out_fd = open_target(argv[3], &command);
  make_header_start(argv[2]);

  job_setup();
  page_header();
  char number[8] = "00000  ";  // the five-digit field and its two blanks
  size_t kept = 0;             // bytes of an unfinished line at the start of `in`
  bool first = true;
  for (;;) {
    const ssize_t got = ::read(in_fd, in + kept, read_size);
    if (got < 0) die("read");
    const size_t end = kept + static_cast<size_t>(got);
    if (got == 0 && kept == 0) break;
    if (first && end >= 3 && std::memcmp(in, "\xEF\xBB\xBF", 3) == 0) refuse("a byte order mark");
    first = false;
    size_t start = 0;
    for (;;) {
      const char* lf = static_cast<const char*>(std::memchr(in + start, '\n', end - start));
      size_t length;
      if (lf) {
        length = static_cast<size_t>(lf - (in + start));
      } else if (got == 0) {
        length = end - start;  // the last line has no line end
      } else {
        break;
      }
      if (length > longest_line) refuse("a line longer than 32,766 bytes");
      put_line(in + start, length, number);
      start += length + 1;
      if (start >= end) break;
    }
    if (got == 0) break;
    kept = start < end ? end - start : 0;
    if (kept > longest_line) refuse("a line longer than 32,766 bytes");
    std::memmove(in, in + start, kept);
  }
  put("\f", 1);
  put("\x1b"
      "E",
      2);
  flush();
  close_target(argv[3], command);
  ::close(in_fd);
  return 0;
}
