#include "listing/text/utf8_windows_avx512.h"

#if defined(LISTING_UTF8_WINDOWS_X86)

#include <immintrin.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "listing/text/pc8.h"
#include "listing/text/utf8_lone_character.h"
#include "platform/process/processor_features.h"

namespace listing {
namespace {

constexpr char32_t latin1_first = 0x80, box_first = 0x2500;

// What a lead byte from C0h starts, as the windows see it (a bit each): a character they look up
// in one of their two tables, or one of a block whose characters all print as "?". A lead byte
// of none of these (C0h, C1h, E0h and EDh, whose second bytes have ranges of their own, F0h and
// up, any whose block holds a byte) is left to the windows of 16 bytes.
enum LeadKind : unsigned char {
  latin1_lead = 1,     // C2h, C3h: U+0080-U+00FF
  unprinted_two = 2,   // a two-byte block without a PC-8 byte
  box_lead = 4,        // E2h, and the windows take it only before 94h-97h: U+2500-U+25FF
  unprinted_three = 8  // a three-byte block without a PC-8 byte
};

// The windows' tables: what they write for each character of the two ranges, its PC-8 byte, "?"
// where it has none, 0 where they leave it to the caller (a glyph whose byte is a control byte, as
// for ¶, § and ▲, which the caller notes); and the kind of each lead byte from C0h.
struct Tables {
  alignas(64) std::array<unsigned char, 128> latin1;  // U+0080-U+00FF
  alignas(64) std::array<unsigned char, 256> box;     // U+2500-U+25FF
  alignas(64) std::array<unsigned char, 64> lead_kinds;
};

constexpr unsigned char written_for(char32_t c) {
  const unsigned char byte = pc8_bytes[c];
  if (byte == 0) return '?';
  return byte < 0x20 || byte == 0x7F ? 0 : byte;
}

// True when no character from `first`, `count` of them, has a byte of its own or prints as more
// than one.
constexpr bool all_unprinted(char32_t first, char32_t count) {
  for (char32_t c = first; c < first + count; ++c) {
    if (c == horizontal_ellipsis || (c < pc8_table_size && pc8_bytes[c] != 0)) return false;
  }
  return true;
}

// Made as the program is built: working them out took 380 thousand instructions at every start.
constexpr Tables tables = [] {
  Tables made{};
  for (std::size_t i = 0; i < made.latin1.size(); ++i)
    made.latin1[i] = written_for(latin1_first + i);
  for (std::size_t i = 0; i < made.box.size(); ++i) made.box[i] = written_for(box_first + i);
  made.lead_kinds[0xC2 - 0xC0] = made.lead_kinds[0xC3 - 0xC0] = latin1_lead;
  for (unsigned lead = 0xC4; lead <= 0xDF; ++lead) {
    if (all_unprinted((lead & 0x1F) << 6, 0x40)) made.lead_kinds[lead - 0xC0] = unprinted_two;
  }
  made.lead_kinds[0xE2 - 0xC0] = box_lead;
  for (unsigned lead = 0xE1; lead <= 0xEF; ++lead) {
    if (lead != 0xE2 && lead != 0xED && all_unprinted((lead & 0x0F) << 12, 0x1000))
      made.lead_kinds[lead - 0xC0] = unprinted_three;
  }
  return made;
}();

// Every processor with AVX-512 has BMI1 and POPCNT as well.
#define LISTING_AVX512_WINDOWS \
  gnu::target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,bmi,bmi2,popcnt")

[[LISTING_AVX512_WINDOWS]] inline __m512i bytes_of(unsigned char byte) {
  return _mm512_set1_epi8(static_cast<char>(byte));
}

// The first `count` bits, all 64 from 64 on.
[[LISTING_AVX512_WINDOWS]] inline std::uint64_t first_bits(std::size_t count) {
  return count >= 64 ? ~std::uint64_t{0}
                     : _bzhi_u64(~std::uint64_t{0}, static_cast<unsigned>(count));
}

}  // namespace

// Each window classifies its 64 bytes by compares into bit masks, bit i for byte i: what it takes
// is printable ASCII, the lead bytes of the kinds above with their continuation bytes, and the
// continuation bytes they claim. It looks up all 64 positions as if a character of each table's
// range started there, keeps the looked-up byte at each lead byte of a table, "?" at the other lead
// bytes and the byte itself at printable ASCII, and packs those in order. A character cut by the
// window's end is written by it and its bytes in the next window are claimed. At the first byte it
// does not take, the windows of 16 bytes go on.
[[LISTING_AVX512_WINDOWS]] bool convert_utf8_windows_avx512(const unsigned char*& at,
                                                            const unsigned char* end, char*& out) {
  while (convert_lone_utf8_character(at, end, out)) {
    if (at == end || *at < 0x80) return true;
  }
  const __m512i latin1 = _mm512_load_si512(tables.latin1.data());
  const __m512i latin1_high = _mm512_load_si512(tables.latin1.data() + 64);
  const __m512i box_0 = _mm512_load_si512(tables.box.data());
  const __m512i box_1 = _mm512_load_si512(tables.box.data() + 64);
  const __m512i box_2 = _mm512_load_si512(tables.box.data() + 128);
  const __m512i box_3 = _mm512_load_si512(tables.box.data() + 192);
  const __m512i lead_kinds = _mm512_load_si512(tables.lead_kinds.data());
  std::uint64_t claimed_ahead = 0;
  const unsigned char* p = at;
  char* to = out;  // kept in a register while the windows go
  while (p < end) {
    // A window reads its 64 bytes and the two after them in place while the text holds them; the
    // last reads only what the text holds, the rest zeros, which no character continues into.
    const std::size_t rest = static_cast<std::size_t>(end - p);
    const bool in_place = rest >= 64 + 2;
    __m512i bytes, seconds, thirds;
    if (in_place) {
      bytes = _mm512_loadu_si512(p);
      seconds = _mm512_loadu_si512(p + 1);
      thirds = _mm512_loadu_si512(p + 2);
    } else {
      bytes = _mm512_maskz_loadu_epi8(first_bits(rest), p);
      seconds = _mm512_maskz_loadu_epi8(first_bits(rest - 1), p + 1);
      thirds = _mm512_maskz_loadu_epi8(first_bits(rest > 2 ? rest - 2 : 0), p + 2);
    }
    const std::uint64_t valid = first_bits(rest);
    const std::uint64_t printable =
        _mm512_cmplt_epu8_mask(_mm512_sub_epi8(bytes, bytes_of(0x20)), bytes_of(0x7F - 0x20));
    // The kind of each byte from C0h, looked up by its low six bits.
    const __m512i kind = _mm512_maskz_permutexvar_epi8(
        _mm512_cmpge_epu8_mask(bytes, bytes_of(0xC0)), bytes, lead_kinds);
    const std::uint64_t latin1_leads = _mm512_test_epi8_mask(kind, bytes_of(latin1_lead));
    const std::uint64_t box_leads =
        _mm512_test_epi8_mask(kind, bytes_of(box_lead)) &
        _mm512_cmpeq_epi8_mask(_mm512_and_si512(seconds, bytes_of(0xFC)), bytes_of(0x94));
    const std::uint64_t twos = _mm512_test_epi8_mask(kind, bytes_of(latin1_lead | unprinted_two));
    const std::uint64_t threes = box_leads | _mm512_test_epi8_mask(kind, bytes_of(unprinted_three));
    const std::uint64_t leads = twos | threes;
    const __m512i below_c0 = bytes_of(0xC0);  // signed: the continuation bytes 80h-BFh are below
    const std::uint64_t second_continues = _mm512_cmplt_epi8_mask(seconds, below_c0);
    const std::uint64_t third_continues = _mm512_cmplt_epi8_mask(thirds, below_c0);

    // The byte of a character of each table that would start at each position. An index is the
    // low bits of one byte shifted up over the low six of the next: shifted in 16-bit lanes, the
    // top two bits of each byte are its own, and the lookups read the low seven bits of an index.
    const __m512i top_two = bytes_of(0xC0);
    const __m512i latin1_index =
        _mm512_ternarylogic_epi32(top_two, _mm512_slli_epi16(bytes, 6), seconds, 0xCA);
    const __m512i latin1_byte = _mm512_permutex2var_epi8(latin1, latin1_index, latin1_high);
    const __m512i box_index =
        _mm512_ternarylogic_epi32(top_two, _mm512_slli_epi16(seconds, 6), thirds, 0xCA);
    const __m512i box_byte =
        _mm512_mask_blend_epi8(_mm512_test_epi8_mask(seconds, bytes_of(0x02)),
                               _mm512_permutex2var_epi8(box_0, box_index, box_1),
                               _mm512_permutex2var_epi8(box_2, box_index, box_3));
    const std::uint64_t looked_up_leads = latin1_leads | box_leads;
    const __m512i looked_up = _mm512_mask_blend_epi8(box_leads, latin1_byte, box_byte);
    const __m512i converted = _mm512_mask_blend_epi8(
        looked_up_leads, _mm512_mask_blend_epi8(leads, bytes, bytes_of('?')), looked_up);

    // The first byte not taken: one of no character taken here, a lead byte without its
    // continuation bytes, a character left to the caller.
    const std::uint64_t claimed = leads << 1 | threes << 2 | claimed_ahead;
    const std::uint64_t left = _mm512_mask_testn_epi8_mask(looked_up_leads, looked_up, looked_up);
    const std::uint64_t not_taken = (valid & ~(printable | leads | claimed)) |
                                    (leads & ~second_continues) | (threes & ~third_continues) |
                                    left;
    if ((not_taken & 1) != 0) {  // nothing taken: as below, with no bytes to write
      at = p;
      out = to;
      return (left & 1) != 0 || convert_utf8_windows_avx2(at, end, out);
    }
    const std::uint64_t first_not_taken = not_taken & (~not_taken + 1);
    const std::uint64_t starts =
        (printable | leads) & (not_taken == 0 ? valid : first_not_taken - 1);
    const __m512i packed = _mm512_maskz_compress_epi8(starts, converted);
    const auto written = static_cast<unsigned>(__builtin_popcountll(starts));
    if (in_place) {
      _mm512_storeu_si512(to, packed);
    } else {
      _mm512_mask_storeu_epi8(to, first_bits(written), packed);
    }
    to += written;
    if (not_taken != 0) {
      // A character the 16-byte windows would leave too goes straight back to the caller.
      at = p + __builtin_ctzll(not_taken);
      out = to;
      return (first_not_taken & left) != 0 || convert_utf8_windows_avx2(at, end, out);
    }
    if (rest <= 64) break;
    claimed_ahead = leads >> 63 | threes >> 62;
    p += 64;
  }
  at = end;
  out = to;
  return true;
}

bool processor_runs_avx512_windows() {
  using platform::ProcessorFeature;
  for (const ProcessorFeature feature :
       {ProcessorFeature::avx512f, ProcessorFeature::avx512bw, ProcessorFeature::avx512vbmi,
        ProcessorFeature::avx512vbmi2, ProcessorFeature::bmi1, ProcessorFeature::bmi2,
        ProcessorFeature::popcnt}) {
    if (!platform::processor_has(feature)) return false;
  }
  return processor_runs_avx2_windows();
}

}  // namespace listing

#endif
