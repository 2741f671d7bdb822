#include "posix/status_line.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include "posix/host_file.h"

namespace posix {
namespace {

constexpr auto rewrite_interval = std::chrono::milliseconds(100);
constexpr std::string_view erase_line = "\r\x1b[K";

// The line is a courtesy: a terminal that takes nothing loses it.
void write_line(int fd, std::string_view bytes) {
  write_all(fd, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// The columns of the terminal on `fd`, 80 when it says nothing.
std::size_t columns_of(int fd) {
  winsize size{};
  return ::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 ? size.ws_col : 80;
}

// The start of `text` that fills at most `columns` cells of the terminal, one a character.
std::string_view fitting(std::string_view text, std::size_t columns) {
  std::size_t cells = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) continue;
    if (cells++ == columns) return text.substr(0, at);
  }
  return text;
}

}  // namespace

StatusLine::StatusLine(int fd, std::chrono::milliseconds delay)
    : fd_(fd), terminal_(::isatty(fd) == 1), shows_from_(Clock::now() + delay) {}

StatusLine::~StatusLine() { hide(); }

bool StatusLine::due() {
  if (!terminal_) return false;
  const Clock::time_point now = Clock::now();
  return now >= shows_from_ && (!shown_ || now - shown_at_ >= rewrite_interval);
}

std::chrono::milliseconds StatusLine::delay_left() const {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(shows_from_ - Clock::now());
  return left.count() > 0 ? left : std::chrono::milliseconds(0);
}

void StatusLine::show(std::string_view text) {
  if (!terminal_) return;
  // The last column stays free: a terminal that wraps there would move the cursor to a new row.
  const std::size_t columns = columns_of(fd_);
  std::string line(erase_line);
  line.append(fitting(text, columns > 1 ? columns - 1 : 1));
  write_line(fd_, line);
  shown_ = true;
  shown_at_ = Clock::now();
}

void StatusLine::hide() {
  if (!shown_) return;
  write_line(fd_, erase_line);
  shown_ = false;
}

}  // namespace posix
