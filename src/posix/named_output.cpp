/*
 * Turns a path the user named into a decision on how to write there: follow_named_path resolves
 * the links, then an lstat of the resolved place picks the way by file type. No output is opened
 * here, so a caller that opens the place later can check its descriptor against `seen` with
 * is_file_seen.
 */
#include "posix/named_output.h"

#include <cerrno>
#include <utility>

#include "posix/host_path.h"

namespace posix {
namespace {

NamedOutput output(NamedOutput::Way way, std::string path) {
  NamedOutput decided;
  decided.way = way;
  decided.path = std::move(path);
  return decided;
}

NamedOutput refused(std::string path, int error, std::string refusal = {}) {
  NamedOutput decided = output(NamedOutput::Way::refused, std::move(path));
  decided.error = error;
  decided.refusal = std::move(refusal);
  return decided;
}

}  // namespace

NamedOutput named_output(const std::string& path) {
  using Way = NamedOutput::Way;
  if (path == standard_output_name) return output(Way::standard_output, path);
  const NamedPath place = follow_named_path(path);
  if (place.kind == NamedPath::Kind::refused)
    return refused(place.path, place.error, place.refusal);
  if (place.kind == NamedPath::Kind::descriptor) {
    NamedOutput decided = output(Way::open_file, place.path);
    decided.descriptor = place.descriptor;
    return decided;
  }
  NamedOutput decided = output(Way::whole_file, place.path);
  if (::lstat(place.path.c_str(), &decided.seen) != 0) {
    // Nothing there yet: the way stays whole_file with `exists` false.
    if (errno == ENOENT) return decided;
    return refused(place.path, errno);
  }
  const mode_t mode = decided.seen.st_mode;
  if (S_ISDIR(mode)) return output(Way::directory, place.path);
  // Only these two kinds can be refused by the shared-directory rules; a FIFO that passes falls
  // through to in_place below.
  if (S_ISREG(mode) || S_ISFIFO(mode)) {
    std::string refusal = refusal_of_shared_file(directory_of(place.path), place.path);
    if (!refusal.empty()) return refused(place.path, EACCES, std::move(refusal));
  }
  if (S_ISREG(mode)) {
    decided.exists = true;
    return decided;
  }
  decided.way = Way::in_place;
  return decided;
}

bool is_file_seen(int fd, const struct stat& seen) {
  struct stat opened {};
  // Inode numbers are unique only within one device, so both must match.
  return ::fstat(fd, &opened) == 0 && opened.st_dev == seen.st_dev && opened.st_ino == seen.st_ino;
}

}  // namespace posix
