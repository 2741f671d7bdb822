#pragma once

#include <vector>

// The scan for the first control byte (00h-1Fh, 7Fh) in the widest registers the processor has:
// 128 bytes a step, in windows of 64 with AVX-512 and of 32 with AVX2, else the 16-byte blocks
// or eight-byte words of first_control_byte. Each finds what first_control_byte finds, and reads
// no byte at or past the end of the run.
namespace io {

using ControlByteScan = const char* (*)(const char* begin, const char* end);

// The first control byte from `begin` before `end`; `end` when there is none. Through the widest
// scan this processor runs, chosen at the first call; a call costs a load and a jump.
const char* first_control_byte_widest(const char* begin, const char* end);

struct ControlByteScanWay {
  const char* name;
  ControlByteScan scan;
};
// Every scan this processor runs, the widest first, the one first_control_byte_widest takes; the
// baseline, first_control_byte itself, always last.
std::vector<ControlByteScanWay> control_byte_scan_ways();

}  // namespace io
