#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dosservices/dos_services.h"
#include "dosservices/row_list.h"

// The files that one FILESPEC names: the drive and directory that go in front of each, and the
// ordinary files among the entries its directory listing found.
namespace driver {

// A filespec split into the drive part (a drive letter and its colon at the very
// start, as the drive's lookup takes a drive) and the directory part (the rest up to and
// including its last "\" or "/"). Case is kept.
struct FileSpecParts {
  std::string drive;
  std::string directory;
  // The drive part followed by the directory part: what goes in front of a listed name.
  std::string PATHPREFIX() const { return drive + directory; }
};

FileSpecParts split_filespec(std::string_view FILESPEC);

// Lists with slot 0 left empty and rows counted from 1, as many as a directory listing gives at
// most (256). Each takes room only for the rows written into it, so that a run on one file does
// not make and drop a text for every slot.
inline constexpr std::size_t list_slots = dosservices::entry_list_slots;

// The matching directory entries, filled from slot 1 by the directory listing.
struct DirectoryArrays {
  dosservices::SlotList<std::string> names{list_slots};
  dosservices::SlotList<std::string> extensions{list_slots};
  dosservices::SlotList<std::int16_t> attributes{list_slots};
  dosservices::SlotList<double> sizes{list_slots};
  dosservices::SlotList<std::string> dates{list_slots};
  dosservices::SlotList<std::string> times{list_slots};
};

// The files to print, "NAME.EXT" without drive or directory, in slots 1 to FILECOUNT.
struct PrintList {
  dosservices::SlotList<std::string> PRINTLIST{list_slots};
  std::int16_t FILECOUNT = 0;
};

// A copy of `text` without the blanks and NULs at its end; those before the last other byte stay.
std::string TRIMNAME(std::string_view text);

inline constexpr std::int16_t volume_label_bit = 0x08;
inline constexpr std::int16_t directory_bit = 0x10;

// Keeps the ordinary files among rows 1 to `entry_count`, in their order: directories, volume
// labels and entries whose trimmed name is empty are left out; hidden, system and read-only
// files stay. The "." is always added, also before an empty extension.
void build_print_list(const DirectoryArrays& entries, std::int16_t entry_count, PrintList& list);

}  // namespace driver
