#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/dos/data_segment.h"
#include "platform/dos/registers.h"

// Interrupt 21h over the host: drive C:, the data segment and its transfer area, directory
// search, current directory and disk space.
namespace platform {

class Drive;
struct FindStep;

// Free space of the host file system in the form DOS gives for large drives.
struct DiskFigures {
  std::uint16_t sectors_per_cluster = 64;
  std::uint16_t bytes_per_sector = 512;
  std::uint16_t free_clusters = 0;
  std::uint16_t total_clusters = 0;
};

// Clusters of 64 sectors of 512 bytes; counts above 65535 are given as 65535.
DiskFigures disk_figures(std::uint64_t total_bytes, std::uint64_t free_bytes);

// The figures of the file system that holds `host_directory`; nothing when the host cannot give
// them.
std::optional<DiskFigures> host_disk_figures(const std::string& host_directory);

class Int21hService final : public Interrupts {
 public:
  // Serves `drive`, with `segment` as the program's data segment; both must outlive it.
  Int21hService(Drive& drive, DataSegment& segment) : drive_(drive), segment_(segment) {}

  // Serves interrupt 21h; other numbers do nothing. A function it does not serve fails with
  // invalid_function.
  void interrupt(std::uint8_t number, Registers& r) override;

 private:
  void get_current_drive(Registers& r);
  void get_disk_free_space(Registers& r);
  // Writes nothing when the path cannot be given in full.
  void get_current_directory(Registers& r);
  void find_first(Registers& r);
  void find_next(Registers& r);
  // The drive's own service beside Find Next: how many more matches the search in the transfer
  // area has (DX:AX), without handing one out; the search ends.
  void count_left(Registers& r);
  void write_step(Registers& r, const FindStep& step);

  Drive& drive_;
  DataSegment& segment_;
  FarAddress dta_ = default_dta;
};

}  // namespace platform
