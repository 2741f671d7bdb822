#pragma once

#include <cstdint>

namespace platform {

// The registers of a software interrupt, as DOS sees them.
struct Registers {
  std::uint16_t ax = 0;
  std::uint16_t bx = 0;
  std::uint16_t cx = 0;
  std::uint16_t dx = 0;
  std::uint16_t bp = 0;
  std::uint16_t si = 0;
  std::uint16_t di = 0;
  std::uint16_t flags = 0;
  std::uint16_t ds = 0;
  std::uint16_t es = 0;
};

// Bit 0 of the flags, which DOS sets when a request fails; ax then holds the error code.
inline constexpr std::uint16_t carry_flag = 0x0001;

// DOS error codes that the drive's services give.
namespace dos_error {
inline constexpr std::uint16_t invalid_function = 1;
inline constexpr std::uint16_t file_not_found = 2;
inline constexpr std::uint16_t path_not_found = 3;
inline constexpr std::uint16_t invalid_memory_address = 9;
inline constexpr std::uint16_t invalid_drive = 15;
inline constexpr std::uint16_t no_more_files = 18;
}  // namespace dos_error

}  // namespace platform
