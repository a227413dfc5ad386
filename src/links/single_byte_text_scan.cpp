// The conversion of Windows-1252 text through its table: a scan over the whole link file, so it
// has a file of its own, compiled for SSE2 where that is there.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "links/single_byte_text.h"
#include "links/sse2.h"  // last: it may set the target for the rest of the file

namespace querlo::links {

namespace {

std::size_t Offset(const char* text, const char* at) {
  return static_cast<std::size_t>(at - text);
}

}  // namespace

// From the back, so that the text is converted where it was read: what is written then always
// lies at or past what is still to be read, as each character only adds bytes, as long as the
// size it grows to was not guessed too small.
bool SingleByteText::PutBack(const char*& in, char*& out) const {
  const Character& character = table_[static_cast<unsigned char>(in[-1])];
  if (out - in + 1 < static_cast<std::ptrdiff_t>(character.size)) return false;
  --in;
  out -= character.size;
  for (unsigned i = 0; i < character.size; ++i) out[i] = character.utf8()[i];
  return true;
}

#if defined(QUERLO_SSE2)

namespace {

// 32 bytes, as two registers.
struct Half32 {
  __m128i low, high;
};

Half32 Load32(const char* at) {
  return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)),
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16))};
}

void Store32(char* at, const Half32& bytes) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(at), bytes.low);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 16), bytes.high);
}

std::uint32_t BeyondAscii(const Half32& bytes) {
  return static_cast<std::uint32_t>(_mm_movemask_epi8(bytes.low)) |
         static_cast<std::uint32_t>(_mm_movemask_epi8(bytes.high)) << 16;
}

// The sum of 16 byte counters that each hold minus their count.
std::size_t SumNegated(__m128i counters) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i sums = _mm_sad_epu8(_mm_sub_epi8(zero, counters), zero);
  return static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
         static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
}

}  // namespace

// Every byte beyond ASCII adds at least one byte, counted 16 lanes at a time without a branch;
// the bytes from 0x80 to 0x9F (quotes, dashes, the euro sign: rare in text) add what their
// characters add beyond that, one by one.
std::size_t SingleByteText::Growth(std::string_view bytes) const {
  const char* at = bytes.data();
  const char* const end = at + bytes.size();
  const __m128i zero = _mm_setzero_si128();
  const __m128i after_c1 = _mm_set1_epi8(static_cast<char>(0xA0));
  std::size_t growth = 0;
  while (end - at >= 16) {
    // A counter falls by at most one a block: 127 blocks before it could wrap.
    __m128i counters = zero;
    for (int block = 0; block < 127 && end - at >= 16; ++block, at += 16) {
      const __m128i bytes16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
      counters = _mm_add_epi8(counters, _mm_cmplt_epi8(bytes16, zero));
      // Signed, the bytes 0x80 to 0x9F are the ones below 0xA0.
      auto c1 = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(bytes16, after_c1)));
      // Unsigned, a character of one byte (a converter's '?') wraps, and the sum still comes right.
      for (; c1 != 0; c1 &= c1 - 1)
        growth += std::size_t{table_[static_cast<unsigned char>(at[__builtin_ctz(c1)])].size} - 2;
    }
    growth += SumNegated(counters);
  }
  for (; at < end; ++at) growth += table_[static_cast<unsigned char>(*at)].size - 1u;
  return growth;
}

// Most of a link file is ASCII, which moves 32 bytes at a time. In a block with bytes beyond
// ASCII, each such byte's character is written after the ASCII behind it, which is moved as a
// whole 32 bytes, so that how far it reaches decides no branch. The stores may run below what
// is being written, where they are written over later, but never as far as what is still to
// be read: before each block at least 96 bytes lie between the two, more than the block can
// add (two bytes for each of its 32). Near the front, or where the size was guessed too small,
// the loop after it goes 16 bytes at a time, moves only what it must and checks each character.
void SingleByteText::ConvertBlocks(const char* text, const char*& in_out, char*& out_out) const {
  // Copies, not the references: a store through a char* could be a store to them, which would
  // have them read from memory again after every store.
  const char* in = in_out;
  char* out = out_out;
  while (in - text >= 64 && out - in >= 96) {
    const char* const block = in - 32;
    const Half32 bytes = Load32(block);
    std::uint32_t beyond = BeyondAscii(bytes);
    if (beyond == 0) {
      Store32(out - 32, bytes);
      in = block;
      out -= 32;
      continue;
    }
    int end = 32;  // the block's bytes before this are still to be written, up to `out`
    do {
      const int at = 31 - __builtin_clz(beyond);
      beyond &= ~(std::uint32_t{1} << at);
      Store32(out - 32, Load32(block + end - 32));
      out -= end - at - 1;
      const Character& character = table_[static_cast<unsigned char>(block[at])];
      std::memcpy(out - sizeof character.ending, character.ending, sizeof character.ending);
      out -= character.size;
      end = at;
    } while (beyond != 0);
    Store32(out - 32, Load32(block + end - 32));
    in = block;
    out -= end;
  }
  in_out = in;
  out_out = out;
}

SingleByteText::Progress SingleByteText::ConvertFromBack(char* text, std::size_t size,
                                                         std::size_t grown) const {
  const char* in = text + size;
  char* out = text + grown;
  ConvertBlocks(text, in, out);
  while (in - text >= 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in - 16));
    const auto high = static_cast<unsigned>(_mm_movemask_epi8(block));
    if (high == 0) {
      in -= 16;
      out -= 16;
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), block);
      continue;
    }
    const auto ascii = static_cast<std::size_t>(__builtin_clz(high) - 16);
    if (out - in >= 16)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out - 16), block);
    else
      std::memmove(out - ascii, in - ascii, ascii);
    in -= ascii;
    out -= ascii;
    if (!PutBack(in, out)) return {Offset(text, in), Offset(text, out)};
  }
  while (in != text)
    if (!PutBack(in, out)) return {Offset(text, in), Offset(text, out)};
  return {0, Offset(text, out)};
}

#else

namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080u;

std::uint64_t Load8(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

}  // namespace

// Link files are mostly ASCII, which both passes take 8 bytes at a time; the byte order of the
// word does not matter, as only whether some byte has its top bit is asked.
std::size_t SingleByteText::Growth(std::string_view bytes) const {
  const char* at = bytes.data();
  const char* const end = at + bytes.size();
  std::size_t growth = 0;
  while (at < end) {
    if (end - at >= 8 && (Load8(at) & kHighBits) == 0) {
      at += 8;
      continue;
    }
    growth += table_[static_cast<unsigned char>(*at++)].size - 1u;
  }
  return growth;
}

SingleByteText::Progress SingleByteText::ConvertFromBack(char* text, std::size_t size,
                                                         std::size_t grown) const {
  const char* in = text + size;
  char* out = text + grown;
  while (in != text) {
    if (in - text >= 8 && (Load8(in - 8) & kHighBits) == 0) {
      in -= 8;
      out -= 8;
      std::memmove(out, in, 8);
      continue;
    }
    if (!PutBack(in, out)) return {Offset(text, in), Offset(text, out)};
  }
  return {0, Offset(text, out)};
}

#endif

}  // namespace querlo::links
