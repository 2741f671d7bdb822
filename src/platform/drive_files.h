#pragma once

#include <chrono>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/files/host_files.h"
#include "platform/files/open_file.h"
#include "platform/host.h"

// The host file services of this host: sources opened through the drive, the printer port
// through its target.
namespace platform {

class Drive;
class PrinterPort;

class DriveFiles final : public HostFiles {
 public:
  // Opens through `drive`, and `port` on `host`: its stall limit and its rename, as they stand at
  // each open. All three must outlive it.
  DriveFiles(Drive& drive, PrinterPort& port, const Host& host)
      : drive_(drive), port_(port), host_(host) {}

  OpenResult open_source(std::string_view dos_name) override;
  OpenResult open_standard_input() override;
  OpenResult open_printer(std::string_view dos_name, std::string_view job_title) override;
  TransferResult read(FileHandle handle, char* buffer, std::size_t size) override;
  TransferResult write(FileHandle handle, std::string_view bytes) override;
  FileFailure close(FileHandle handle) override;
  bool is_character_device(FileHandle handle) override;

 private:
  OpenResult keep(std::unique_ptr<OpenFile> file, FileFailure failure);
  OpenFile* find(FileHandle handle);

  Drive& drive_;
  PrinterPort& port_;
  const Host& host_;
  std::vector<std::unique_ptr<OpenFile>> files_;
};

}  // namespace platform
