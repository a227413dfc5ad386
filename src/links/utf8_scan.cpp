#include "links/utf8_scan.h"

#include <utf8.h>

#include <cstdint>

#include "links/link_lines.h"
#include "links/sse2.h"  // last: it may set the target for the rest of the file

namespace querlo::links {

namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080u;

bool IsContinuation(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The commonest character beyond ASCII in European text: two bytes, C2..DF then 80..BF.
bool IsTwoByteCharacter(const char* at, const char* end) {
  const auto lead = static_cast<unsigned char>(at[0]);
  return lead >= 0xC2 && lead <= 0xDF && end - at >= 2 && IsContinuation(at[1]);
}

}  // namespace

namespace detail {

bool IsUtf8Portable(std::string_view bytes) {
  const char* at = bytes.data();
  const char* const end = at + bytes.size();
  while (at != end) {
    if (end - at >= 8 && (Load8(at) & kHighBits) == 0) {
      at += 8;
    } else if (static_cast<unsigned char>(*at) < 0x80) {
      ++at;
    } else if (IsTwoByteCharacter(at, end)) {
      at += 2;
    } else if (utf8::internal::validate_next(at, end) != utf8::internal::UTF8_OK) {
      // utfcpp checks the longer characters in full: overlong forms, surrogates, code points
      // beyond U+10FFFF, a character cut off.
      return false;
    }
  }
  return true;
}

}  // namespace detail

#if defined(QUERLO_SSE2)

// 32 bytes at a time. An ASCII block costs one test. Any other is turned into bit masks, bit i
// for byte i: the continuation bytes (80..BF) must stand exactly where the lead bytes before
// them say, which is one shift and compare per character length. The few leads that also limit
// the byte after them (E0, ED, F0, F4) are checked beside the next byte only in blocks that hold
// a lead of three or four bytes, so text in European scripts never pays for them.
//
// 32 rather than 64: in text with a letter beyond ASCII every few words, half as many bytes are
// taken through the masks, and the masks fit a 32-bit register.
namespace {

constexpr int kBlockBytes = 32;
using Mask = std::uint32_t;
using Block = __m128i[2];

__m128i Load16(const char* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

__m128i Splat(int byte) {
  return _mm_set1_epi8(static_cast<char>(byte));
}

// FF for each byte of `v` in [low, low + count), 00 for the others: the range is moved to start
// at -128, where one signed compare finds it.
__m128i InRange(__m128i v, int low, int count) {
  return _mm_cmplt_epi8(_mm_add_epi8(v, Splat(0x80 - low)), Splat(0x80 + count));
}

// Bit i set where byte i of the block has its top bit set.
Mask TopBits(__m128i low, __m128i high) {
  const auto bits = [](__m128i v) { return static_cast<unsigned>(_mm_movemask_epi8(v)); };
  return static_cast<Mask>(bits(low) | bits(high) << 16);
}

// Bit i set where byte i of the block lies in [low, low + count).
Mask InRange(const Block& block, int low, int count) {
  return TopBits(InRange(block[0], low, count), InRange(block[1], low, count));
}

// E0 must be followed by A0..BF (else the form is overlong), ED by 80..9F (else a surrogate),
// F0 by 90..BF (overlong), F4 by 80..8F (beyond U+10FFFF). Reads the byte after the block; a
// byte there that is no continuation at all is the structure check's to refuse.
bool SecondBytesFit(const char* at) {
  __m128i bad = _mm_setzero_si128();
  for (int i = 0; i < 2; ++i) {
    const __m128i lead = Load16(at + 16 * i), next = Load16(at + 16 * i + 1);
    const auto is = [&lead](int byte) { return _mm_cmpeq_epi8(lead, Splat(byte)); };
    const auto below = [&next](int byte) { return _mm_cmplt_epi8(next, Splat(byte)); };
    bad = _mm_or_si128(bad, _mm_and_si128(is(0xE0), below(0xA0)));
    bad = _mm_or_si128(bad, _mm_andnot_si128(below(0xA0), is(0xED)));
    bad = _mm_or_si128(bad, _mm_and_si128(is(0xF0), below(0x90)));
    bad = _mm_or_si128(bad, _mm_andnot_si128(below(0x90), is(0xF4)));
  }
  return _mm_movemask_epi8(bad) == 0;
}

// `pending` holds a bit for each of the first bytes of the block that must continue a character
// begun in the blocks before, and receives the same for the next block.
bool CheckBlock(const char* at, const Block& block, Mask& pending) {
  const Mask high = TopBits(block[0], block[1]);
  const Mask cont = InRange(block, 0x80, 0x40), lead2 = InRange(block, 0xC2, 0x1E);
  Mask lead3 = 0, lead4 = 0;
  if ((high & ~(cont | lead2)) != 0) {
    lead3 = InRange(block, 0xE0, 0x10);
    lead4 = InRange(block, 0xF0, 0x05);
    // C0 and C1 (only ever overlong) and F5..FF lead nothing.
    if ((high & ~(cont | lead2 | lead3 | lead4)) != 0 || !SecondBytesFit(at)) return false;
  }
  const Mask long_leads = lead3 | lead4, leads = lead2 | long_leads;
  if (cont != ((leads << 1) | (long_leads << 2) | (lead4 << 3) | pending)) return false;
  constexpr int kLast = kBlockBytes - 1;
  pending = (leads >> kLast) | (long_leads >> (kLast - 1)) | (lead4 >> (kLast - 2));
  return true;
}

}  // namespace

bool IsUtf8(std::string_view bytes) {
  const char* const begin = bytes.data();
  const char* const end = begin + bytes.size();
  const char* at = begin;
  Mask pending = 0;
  // Only blocks with a byte after them, which SecondBytesFit may read.
  for (; end - at > kBlockBytes; at += kBlockBytes) {
    const Block block = {Load16(at), Load16(at + 16)};
    const __m128i any = _mm_or_si128(block[0], block[1]);
    if (_mm_movemask_epi8(any) == 0) {
      if (pending != 0) return false;
    } else if (!CheckBlock(at, block, pending)) {
      return false;
    }
  }
  // The rest a character at a time, from the lead of a character the last block left open.
  if (pending != 0) {
    do --at;
    while (IsContinuation(*at));
  }
  return detail::IsUtf8Portable(std::string_view(at, static_cast<std::size_t>(end - at)));
}

#else

bool IsUtf8(std::string_view bytes) {
  return detail::IsUtf8Portable(bytes);
}

#endif

}  // namespace querlo::links
