/*
 * Each request is logged first, then possibly failed, then possibly answered from the scripted
 * entries; otherwise it goes on to the machine's DOS service. Scripted searches share one cursor,
 * which Find First rewinds and each entry served advances. An entry is written at the DTA that the
 * machine itself reports.
 */
#include "support/doubles/scripted_dos.h"

#include <algorithm>
#include <new>

#include "platform/dos/data_segment.h"
#include "platform/dos/int21h_service.h"

namespace support {

std::vector<int> ScriptedDos::functions() const {
  std::vector<int> result;
  for (const platform::Registers& r : requests) result.push_back(r.ax >> 8);
  return result;
}

void ScriptedDos::interrupt(std::uint8_t number, platform::Registers& registers) {
  requests.push_back(registers);
  // The request is already in the list, so the first one compares as 1 and the default 0 matches
  // none.
  if (static_cast<int>(requests.size()) == fail_request) {
    if (failure == Failure::throw_bad_alloc) throw std::bad_alloc();
    if (failure == Failure::carry) {
      registers.ax = failure_code;
      registers.flags |= platform::carry_flag;
      return;
    }
  }
  const int function = registers.ax >> 8;
  if (number == 0x21 && entries && (function == 0x4E || function == 0x4F)) {
    serve_scripted_find(registers);
    return;
  }
  machine_.dos.interrupt(number, registers);
}

void ScriptedDos::serve_scripted_find(platform::Registers& registers) {
  if ((registers.ax >> 8) == 0x4E) next_entry_ = 0;
  if ((registers.ax >> 8) == 0x4F && (registers.ax & 0xFF) == platform::count_left_subfunction) {
    // With 70000 entries left, AX gets 4464 and DX gets 1. Counting also uses up the entries, so a
    // plain Find Next afterwards reports no more files.
    const std::size_t left = entries->size() - std::min(next_entry_, entries->size());
    registers.ax = static_cast<std::uint16_t>(left & 0xFFFF);
    registers.dx = static_cast<std::uint16_t>(left >> 16);
    next_entry_ = entries->size();
    registers.flags &= static_cast<std::uint16_t>(~platform::carry_flag);
    return;
  }
  if (next_entry_ >= entries->size()) {
    registers.ax = (registers.ax >> 8) == 0x4E ? 2 : 18;
    registers.flags |= platform::carry_flag;
    return;
  }
  const platform::FarAddress dta = host_dta(machine_);
  // The entry follows the 21 bytes that DOS reserves for its search state, which puts the
  // attribute at offset 21.
  machine_.segment.write(dta.offset, std::string(21, 'R') + (*entries)[next_entry_++]);
  registers.flags &= static_cast<std::uint16_t>(~platform::carry_flag);
}

// Asks the machine directly, so the query is neither recorded nor counted towards fail_request.
platform::FarAddress host_dta(platform::Machine& machine) {
  platform::Registers registers;
  registers.ax = 0x2F00;
  machine.dos.interrupt(0x21, registers);
  return {registers.es, registers.bx};
}

void set_host_dta(platform::Machine& machine, platform::FarAddress address) {
  platform::Registers registers;
  registers.ax = 0x1A00;
  registers.ds = address.segment;
  registers.dx = address.offset;
  machine.dos.interrupt(0x21, registers);
}

std::string raw_entry(std::uint8_t attribute, std::uint16_t time, std::uint16_t date,
                      std::uint32_t size, std::string name) {
  std::string entry(1, static_cast<char>(attribute));
  for (const unsigned value : {unsigned{time}, unsigned{date}}) {
    entry += static_cast<char>(value & 0xFF);
    entry += static_cast<char>(value >> 8);
  }
  for (int i = 0; i < 4; ++i) entry += static_cast<char>((size >> (8 * i)) & 0xFF);
  // A 12-character 8.3 name keeps one NUL; a name over 13 is cut, holding the entry at 22 bytes.
  name.resize(13, '\0');
  return entry + name;
}

}  // namespace support
