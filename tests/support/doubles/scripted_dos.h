#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/data_segment.h"
#include "platform/dos/registers.h"
#include "platform/machine.h"

namespace support {

// Interrupts for tests: passes every request to the interrupt 21h service of a machine (over its
// drive C:) and records it, and can fail one chosen request, or serve Find First and Find Next
// from scripted raw entries.
class ScriptedDos : public platform::Interrupts {
 public:
  explicit ScriptedDos(platform::Machine& machine) : machine_(machine) {}

  enum class Failure {
    none,
    throw_bad_alloc,  // the request raises an out-of-memory error
    carry,            // DOS fails the request with `failure_code`
  };

  void interrupt(std::uint8_t number, platform::Registers& registers) override;

  // Requests as they were issued (registers before the request), and their function numbers.
  std::vector<platform::Registers> requests;
  std::vector<int> functions() const;

  int fail_request = 0;  // the request (counted from 1) that fails
  Failure failure = Failure::none;
  std::uint16_t failure_code = 0;

  // When set, Find First and Find Next return these 22-byte entries instead of the host's, and
  // the count of the matches left counts those not handed out.
  std::optional<std::vector<std::string>> entries;

 private:
  void serve_scripted_find(platform::Registers& registers);
  platform::Machine& machine_;
  std::size_t next_entry_ = 0;
};

// Get and Set DTA through the machine's own service.
platform::FarAddress host_dta(platform::Machine& machine);
void set_host_dta(platform::Machine& machine, platform::FarAddress address);

// A raw 22-byte entry: attribute, time, date, size (low bytes first), name padded with NULs.
std::string raw_entry(std::uint8_t attribute, std::uint16_t time, std::uint16_t date,
                      std::uint32_t size, std::string name);

}  // namespace support
