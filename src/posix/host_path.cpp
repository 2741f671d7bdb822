#include "posix/host_path.h"

#include <limits.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <deque>
#include <string_view>

namespace posix {
namespace {

constexpr int most_links = 40;  // as the kernel follows at most
constexpr long proc_file_system = 0x9fa0;

std::string joined(const std::string& directory, std::string_view name) {
  if (directory == "/") return "/" + std::string(name);
  return directory + "/" + std::string(name);
}

// Puts the components of `path` in front of those still to walk.
void put_in_front(std::deque<std::string>& pending, std::string_view path) {
  std::deque<std::string> components;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view component = path.substr(0, slash);
    if (!component.empty() && component != ".") components.emplace_back(component);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  pending.insert(pending.begin(), components.begin(), components.end());
}

// Whether `status` is of a directory that every user may write to and whose entries only their
// owners may remove: one that users share, such as /tmp.
bool is_shared(const struct stat& status) {
  return S_ISDIR(status.st_mode) && (status.st_mode & S_ISVTX) && (status.st_mode & S_IWOTH);
}

// Whether a link or file owned by `owner` in a shared directory owned by `directory_owner` is
// trusted: the user's own, or the directory owner's.
bool is_trusted(uid_t owner, uid_t directory_owner) {
  return owner == ::geteuid() || owner == directory_owner;
}

// What `text` gives as a descriptor number, or -1.
int descriptor_number(std::string_view text) {
  int number = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc() && end == text.data() + text.size() && number >= 0 ? number : -1;
}

// Whether the directory `directory` is this process's own view of its descriptors.
bool is_own_descriptors(const std::string& directory) {
  struct stat own {
  }, status{};
  return ::stat("/proc/self/fd", &own) == 0 && ::stat(directory.c_str(), &status) == 0 &&
         own.st_dev == status.st_dev && own.st_ino == status.st_ino;
}

bool is_proc(const std::string& directory) {
  struct statfs file_system {};
  return ::statfs(directory.c_str(), &file_system) == 0 && file_system.f_type == proc_file_system;
}

// Whether `directory` is inside a process's entry of /proc (/proc/PID, its fd/, ...), where links
// stand for open files, not for paths: /proc itself, whose "self" is a plain link, is not.
bool is_in_process_entry(const std::string& directory) {
  return is_proc(directory) && is_proc(directory + "/..");
}

NamedPath at(const std::string& path) {
  NamedPath place;
  place.path = path;
  return place;
}

NamedPath refused(int error, std::string path = {}, std::string refusal = {}) {
  NamedPath place;
  place.kind = NamedPath::Kind::refused;
  place.path = std::move(path);
  place.error = error;
  place.refusal = std::move(refusal);
  return place;
}

}  // namespace

NamedPath follow_named_path(const std::string& path) {
  if (path.empty()) return refused(ENOENT);
  std::string done = path.front() == '/' ? "/" : ".";
  std::deque<std::string> pending;
  put_in_front(pending, path);
  if (pending.empty()) return at(done);
  int links = 0;
  while (!pending.empty()) {
    const std::string component = std::move(pending.front());
    pending.pop_front();
    const std::string here = joined(done, component);
    if (component ==
        "..") {  // every part of `done` is a directory itself, so its parent is physical
      done = here;
      continue;
    }
    struct stat status {};
    if (::lstat(here.c_str(), &status) != 0) {
      if (errno == ENOENT && pending.empty()) return at(here);
      return refused(errno);
    }
    if (!S_ISLNK(status.st_mode)) {
      if (pending.empty()) return at(here);
      done = here;
      continue;
    }
    if (++links > most_links) return refused(ELOOP);
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(here.c_str(), target.data(), target.size());
    if (length < 0) return refused(errno);
    target.resize(static_cast<std::size_t>(length));
    if (target.empty()) return refused(ENOENT);
    if (is_in_process_entry(done) && (pending.empty() || target.front() != '/')) {
      // An open file of some process ("pipe:[...]", "socket:[...]", a file, a terminal): only
      // the kernel reaches it, through the link itself. A directory there (a process's cwd or
      // root) whose path is known is walked on as a path.
      NamedPath place = at(here);
      place.kind = NamedPath::Kind::descriptor;
      for (const std::string& rest : pending) place.path = joined(place.path, rest);
      if (pending.empty() && is_own_descriptors(done))
        place.descriptor = descriptor_number(component);
      return place;
    }
    struct stat directory {};
    if (::stat(done.c_str(), &directory) == 0 && is_shared(directory) &&
        !is_trusted(status.st_uid, directory.st_uid)) {
      return refused(EACCES, here, "another user's link in a shared directory is not followed");
    }
    if (target.front() == '/') done = "/";
    put_in_front(pending, target);
  }
  return at(done);
}

std::string refusal_of_shared_file(const std::string& directory, const std::string& path) {
  struct stat parent {
  }, status{};
  if (::stat(directory.c_str(), &parent) != 0 || !is_shared(parent)) return {};
  if (::lstat(path.c_str(), &status) != 0) return {};
  if (!S_ISFIFO(status.st_mode) && !S_ISREG(status.st_mode)) return {};
  if (is_trusted(status.st_uid, parent.st_uid)) return {};
  return std::string("another user's ") + (S_ISFIFO(status.st_mode) ? "FIFO" : "file") +
         " in a shared directory is not written";
}

}  // namespace posix
