#include "driver/run/print_list.h"

#include "io/texts/text_operations.h"

namespace driver {

std::string TRIMNAME(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
  return std::string(text);
}

void build_print_list(const DirectoryArrays& entries, std::int16_t entry_count, PrintList& list) {
  list.FILECOUNT = 0;
  for (std::int16_t i = 1; i <= entry_count; ++i) {
    if (entries.attributes[i] & (directory_bit | volume_label_bit)) continue;
    const std::string name = TRIMNAME(entries.names[i]);
    if (name.empty()) continue;
    ++list.FILECOUNT;
    list.PRINTLIST[list.FILECOUNT] = io::join(io::join(name, "."), TRIMNAME(entries.extensions[i]));
  }
}

}  // namespace driver
