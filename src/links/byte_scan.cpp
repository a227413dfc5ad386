#include "links/byte_scan.h"

#include <cstddef>
#include <cstring>

#include "links/sse2.h"  // last: it may set the target for the rest of the file

namespace querlo::links {

namespace {

constexpr auto npos = std::string_view::npos;

const char* FindByte(const char* from, const char* end, char byte) {
  return static_cast<const char*>(std::memchr(from, byte, static_cast<std::size_t>(end - from)));
}

std::size_t CountByteEach(const char* from, const char* end, char byte) {
  std::size_t count = 0;
  for (const char* at = FindByte(from, end, byte); at != nullptr; at = FindByte(at + 1, end, byte))
    ++count;
  return count;
}

// How common a byte is in link files, roughly, from 0 (rarest) up. The search waits on the
// needle's rarest byte, so that it stops seldom where some other letter of the needle is on
// every line (a category "Catégorie 3" among descriptions that begin "Cherche à").
int Commonness(unsigned char byte) {
  static constexpr std::string_view kLettersByCommonness = "zqjxkvbpgwyfmculdrhsnioate";
  if (byte >= 'a' && byte <= 'z') return 5 + static_cast<int>(kLettersByCommonness.find(byte));
  if (byte >= 0xC2 && byte <= 0xF4) return 4;  // leads a character, shared by a whole script
  if (byte == ' ' || std::string_view("./:?&=-_|,'\r\n").find(byte) != npos) return 3;
  if (byte >= '0' && byte <= '9') return 2;
  if (byte >= 'A' && byte <= 'Z') return 1;
  return 0;  // what ends a character beyond ASCII, other signs, control characters
}

std::size_t RarestByte(std::string_view needle) {
  std::size_t rarest = 0;
  for (std::size_t i = 1; i < needle.size(); ++i) {
    if (Commonness(static_cast<unsigned char>(needle[i])) <
        Commonness(static_cast<unsigned char>(needle[rarest])))
      rarest = i;
  }
  return rarest;
}

}  // namespace

std::size_t FindShort(std::string_view text, std::size_t from, std::string_view needle) {
  if (from > text.size() || needle.size() > text.size() - from) return npos;
  if (needle.empty()) return from;
  const std::size_t rare = RarestByte(needle);
  const char* const begin = text.data();
  // Where the rarest byte can stand: from its place in a match at `from` to its place in a
  // match at the last start.
  const char* const end = begin + text.size() - (needle.size() - 1 - rare);
  for (const char* at = begin + from + rare; at < end; ++at) {
    at = FindByte(at, end, needle[rare]);
    if (at == nullptr) return npos;
    const char* const start = at - rare;
    if (std::memcmp(start, needle.data(), needle.size()) == 0)
      return static_cast<std::size_t>(start - begin);
  }
  return npos;
}

namespace {

// The place just after the last `byte` in [from, end), or `from` when none is there: one block
// at most is looked through backwards, once for each pass.
const char* PastLast(const char* from, const char* end, char byte) {
  for (const char* at = end; at != from; --at)
    if (at[-1] == byte) return at;
  return from;
}

}  // namespace

const char* PassBytes(const char* from, const char* end, char byte, std::size_t count,
                      std::size_t& passed) {
  // A block of this size is counted in one sum of CountByte's lanes.
  constexpr std::ptrdiff_t kBlock = 255 * 16;
  // Bytes far apart (long lines) are found fastest one call of memchr each; once two stand
  // closer than this, whole blocks are counted instead.
  constexpr std::ptrdiff_t kFarApart = 256;
  passed = 0;
  for (bool far = true; far && passed < count; ++passed) {
    const char* const at = FindByte(from, end, byte);
    if (at == nullptr) return from;
    far = at - from >= kFarApart;
    from = at + 1;
  }
  // A counted block moves `from` past its end, which is not where its last byte stands: where
  // no byte follows, the answer is just after that one, found in the block only then.
  const char* last_counted = nullptr;
  const char* past_found = from;
  for (; passed < count && end - from >= kBlock; from += kBlock) {
    const std::size_t in_block = CountByte(from, from + kBlock, byte);
    if (passed + in_block >= count) break;
    passed += in_block;
    if (in_block > 0) last_counted = from;
  }
  for (; passed < count; ++passed) {
    const char* const at = FindByte(from, end, byte);
    if (at == nullptr) break;
    past_found = from = at + 1;
    last_counted = nullptr;
  }
  return last_counted != nullptr ? PastLast(last_counted, last_counted + kBlock, byte) : past_found;
}

#if defined(QUERLO_SSE2)

// 16 bytes at a time: each match adds one to its lane's count, and the lanes are summed before
// any of them could reach 256.
std::size_t CountByte(const char* from, const char* end, char byte) {
  const __m128i sought = _mm_set1_epi8(byte);
  std::size_t count = 0;
  while (end - from >= 16) {
    __m128i lanes = _mm_setzero_si128();
    for (int round = 0; round < 255 && end - from >= 16; ++round, from += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
      lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(bytes, sought));
    }
    const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
    count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
             static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
  }
  return count + CountByteEach(from, end, byte);
}

#else

std::size_t CountByte(const char* from, const char* end, char byte) {
  return CountByteEach(from, end, byte);
}

#endif

}  // namespace querlo::links
