// The yardstick of the listing benchmark: a single-pass C-style program that writes the same
// printer stream as prnbar for one source file of plain ASCII lines of at most 150 characters.
// 64 KiB reads, each line copied once into a 1 MiB output buffer, line numbers counted in place.
//
//   tight_listing SOURCE NAME TARGET
//
// NAME is the file name shown in the page header. TARGET is a path, `|COMMAND` (run by the
// shell, the stream on its standard input) or `socket://HOST:PORT`.

#include <netdb.h>
#include <sys/socket.h>
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

constexpr size_t read_size = 64 * 1024;
constexpr size_t out_size = 1024 * 1024;
constexpr size_t longest_line = 150;

char in[read_size + longest_line + 1];
char out[out_size];
size_t fill = 0;
int out_fd = -1;

void die(const char* what) {
  std::perror(what);
  std::exit(2);
}

[[noreturn]] void too_long() {
  std::fprintf(stderr, "tight_listing: a line longer than %zu characters\n", longest_line);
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

void put(const char* bytes, size_t count) {
  std::memcpy(out + fill, bytes, count);
  fill += count;
}

void put(const char* text) { put(text, std::strlen(text)); }

// The job set-up: reset, landscape, PC-8, the line-printer font, and macro 1 drawing the bands.
void job_setup() {
  put("\x1b" "E" "\x1b" "&l1O" "\x1b" "(10U" "\x1b" "(s0p16.6h8.5v0s0b0T" "\x1b" "&f1Y" "\x1b" "&f0X"
      "\x1b" "&l6D" "\x1b" "&a0L" "\x1b" "&l0E" "\x1b" "&l51F");
  for (int y = 150; y <= 2250; y += 300) {
    char band[64];
    std::snprintf(band, sizeof band, "\x1b*p0x%dY\x1b*c3150A\x1b*c150B\x1b*c5G\x1b*c2P", y);
    put(band);
  }
  put("\x1b" "&f1X" "\x1b" "&f4X");
}

char header_start[512];  // everything of a page header up to the page number
size_t header_start_size = 0;

void make_header_start(const char* name) {
  const time_t now = std::time(nullptr);
  const tm* local = std::localtime(&now);
  const int name_size = static_cast<int>(std::strlen(name));
  const int x = (175 - name_size) / 2;
  char upper[64];
  for (int i = 0; i <= name_size && i < 63; ++i) upper[i] = static_cast<char>(std::toupper(name[i]));
  upper[63] = '\0';
  header_start_size = static_cast<size_t>(std::snprintf(
      header_start, sizeof header_start,
      "\x1b&l6D\x1b&a0L\x1b&l0E\x1b&l51F\x1b*p0x185Y%02d-%02d-%04d%*s%s%*sPage: ", local->tm_mon + 1,
      local->tm_mday, local->tm_year + 1900, x - 10, "", upper, x - 12, ""));
}

void page_header(int page) {
  put(header_start, header_start_size);
  char digits[16];
  put(digits, static_cast<size_t>(std::snprintf(digits, sizeof digits, "%d", page)));
  put("\r\n\r\n\r\n", 6);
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
  int page = 1;
  page_header(page);
  char number[8] = "00000  ";  // the five-digit field and its two blanks
  int rows = 0;
  size_t kept = 0;  // bytes of an unfinished line at the start of `in`
  for (;;) {
    const ssize_t got = ::read(in_fd, in + kept, read_size);
    if (got < 0) die("read");
    const size_t end = kept + static_cast<size_t>(got);
    if (got == 0 && kept == 0) break;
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
      if (length > longest_line) too_long();
      for (int i = 4; i >= 0 && ++number[i] > '9'; --i) number[i] = '0';
      if (fill + 7 + length + 2 + 1 + sizeof header_start + 16 > out_size) flush();
      if (rows == 40) {  // a page starts when a row is to go on it
        put("\f", 1);
        rows = 0;
        page_header(++page);
      }
      put(number, 7);
      put(in + start, length);
      put("\r\n", 2);
      ++rows;
      start += length + 1;
      if (start >= end) break;
    }
    if (got == 0) break;
    kept = start < end ? end - start : 0;
    if (kept > longest_line) too_long();
    std::memmove(in, in + start, kept);
  }
  put("\f", 1);
  put("\x1b" "E", 2);
  flush();
  close_target(argv[3], command);
  ::close(in_fd);
  return 0;
}
