#include "io/texts/control_byte_scans.h"

#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "io/texts/byte_scans.h"
#include "platform/process/processor_features.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define IO_WIDE_CONTROL_SCANS 1
#endif

namespace io {
namespace {

const char* scan_by_blocks(const char* begin, const char* end) {
  return first_control_byte(begin, end);
}

#if defined(IO_WIDE_CONTROL_SCANS)

#define IO_AVX512_SCAN gnu::target("avx512f,avx512bw,bmi,bmi2")

// The control bytes among the 64 bytes `bytes`, each a bit of the mask, counting only those that
// `wanted` marks.
[[IO_AVX512_SCAN]] inline __mmask64 control_bytes_avx512(__m512i bytes, __mmask64 wanted) {
  return _mm512_mask_cmple_epu8_mask(wanted, bytes, _mm512_set1_epi8(0x1F)) |
         _mm512_mask_cmpeq_epi8_mask(wanted, bytes, _mm512_set1_epi8(0x7F));
}

// The first of the control bytes that the masks of two windows mark, the first window's before
// the second's, without a branch: countr_zero of an empty mask is 64, so a first window without
// one adds the second's.
inline int first_of_two(std::uint64_t first, std::uint64_t second) {
  return std::countr_zero(first) + (first != 0 ? 0 : std::countr_zero(second));
}

// Two windows of 64 bytes a step. A step takes both windows before it asks whether either holds a
// control byte: the run's end is mostly that of the reader's block, far beyond the line's, and a
// line end within 128 bytes, the common case, leaves the loop after one step whether it lies in
// the first window or the second, so the branch that leaves goes the same way for most lines. The
// last bytes, fewer than 128, are read through masks that leave out the bytes past `end`: a
// masked-off byte is not read, so it cannot fault.
[[IO_AVX512_SCAN]] const char* scan_by_avx512(const char* begin, const char* end) {
  constexpr __mmask64 all = ~__mmask64{0};
  const char* at = begin;
  for (; end - at >= 128; at += 128) {
    const __mmask64 first = control_bytes_avx512(_mm512_loadu_si512(at), all);
    const __mmask64 second = control_bytes_avx512(_mm512_loadu_si512(at + 64), all);
    if ((first | second) != 0) return at + first_of_two(first, second);
  }
  const auto left = static_cast<std::size_t>(end - at);
  const std::size_t in_first = left < 64 ? left : 64;
  const __mmask64 wanted_first = _bzhi_u64(all, in_first);
  const __mmask64 wanted_second = _bzhi_u64(all, left - in_first);
  const __mmask64 first =
      control_bytes_avx512(_mm512_maskz_loadu_epi8(wanted_first, at), wanted_first);
  const __mmask64 second =
      control_bytes_avx512(_mm512_maskz_loadu_epi8(wanted_second, at + in_first), wanted_second);
  return (first | second) != 0 ? at + first_of_two(first, second) : end;
}

[[gnu::target("avx2")]] inline std::uint32_t control_bytes_avx2(const char* at) {
  const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  const __m256i low = _mm256_cmpeq_epi8(_mm256_min_epu8(bytes, _mm256_set1_epi8(0x1F)), bytes);
  const __m256i is_del = _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(0x7F));
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(low, is_del)));
}

// The control bytes among the 64 bytes at `at`, each a bit of the mask.
[[gnu::target("avx2")]] inline std::uint64_t control_bytes_avx2_pair(const char* at) {
  return control_bytes_avx2(at) | std::uint64_t{control_bytes_avx2(at + 32)} << 32;
}

// As the AVX-512 scan, two windows of 64 bytes a step, each from two loads of 32 bytes. The last
// bytes, fewer than 128, go 32 a step, the last step reaching back over bytes found clear already
// so that it ends at `end`. A run shorter than a step goes by the 16-byte blocks.
[[gnu::target("avx2")]] const char* scan_by_avx2(const char* begin, const char* end) {
  if (end - begin < 32) return first_control_byte(begin, end);
  const char* at = begin;
  for (; end - at >= 128; at += 128) {
    const std::uint64_t first = control_bytes_avx2_pair(at);
    const std::uint64_t second = control_bytes_avx2_pair(at + 64);
    if ((first | second) != 0) return at + first_of_two(first, second);
  }
  const char* const last = end - 32;
  for (; at < last; at += 32) {
    if (const std::uint32_t mask = control_bytes_avx2(at)) return at + std::countr_zero(mask);
  }
  const std::uint32_t mask = control_bytes_avx2(last);
  return mask != 0 ? last + std::countr_zero(mask) : end;
}

bool processor_runs_avx512_scan() {
  using platform::ProcessorFeature;
  return platform::processor_has(ProcessorFeature::avx512f) &&
         platform::processor_has(ProcessorFeature::avx512bw) &&
         platform::processor_has(ProcessorFeature::bmi1) &&
         platform::processor_has(ProcessorFeature::bmi2);
}

#endif

const char* find_widest(const char* begin, const char* end);

// The scan that first_control_byte_widest calls: until its first call, the one that asks the
// processor which it runs.
std::atomic<ControlByteScan> widest{find_widest};

const char* find_widest(const char* begin, const char* end) {
  const ControlByteScan found = control_byte_scan_ways().front().scan;
  widest.store(found, std::memory_order_relaxed);
  return found(begin, end);
}

}  // namespace

std::vector<ControlByteScanWay> control_byte_scan_ways() {
  std::vector<ControlByteScanWay> ways;
#if defined(IO_WIDE_CONTROL_SCANS)
  if (processor_runs_avx512_scan()) ways.push_back({"AVX-512", scan_by_avx512});
  if (platform::processor_has(platform::ProcessorFeature::avx2))
    ways.push_back({"AVX2", scan_by_avx2});
#endif
  ways.push_back({"baseline", scan_by_blocks});
  return ways;
}

const char* first_control_byte_widest(const char* begin, const char* end) {
  return widest.load(std::memory_order_relaxed)(begin, end);
}

}  // namespace io
