// The conversion of Windows-1252 text through its table: a scan over the whole link file, so it
// has a file of its own, compiled for SSE2 where that is there.
#include <cstdint>
#include <cstring>

#include "links/single_byte_text.h"
#include "links/sse2.h"  // last: it may set the target for the rest of the file

namespace querlo::links {

#if defined(QUERLO_SSE2)

// Two passes: the size first, so that the text is allocated once, then the characters. Link files
// are mostly ASCII: both passes take 16 bytes at a time, and in a block with a byte beyond ASCII,
// the ASCII before it is stored at once and the block taken again after that byte.
std::string SingleByteText::ToUtf8(std::string_view bytes) const {
  const char* const begin = bytes.data();
  const char* const end = begin + bytes.size();
  std::size_t size = bytes.size();
  const char* at = begin;
  for (; end - at >= 16; at += 16) {
    auto high = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at))));
    for (; high != 0; high &= high - 1)
      size += table_[static_cast<unsigned char>(at[__builtin_ctz(high)])].size - 1u;
  }
  for (; at < end; ++at) size += table_[static_cast<unsigned char>(*at)].size - 1u;
  // Room for a whole block, and for a whole character, past the text: cut off at the end.
  std::string text(size + 16, '\0');
  char* out = &text[0];
  for (at = begin; end - at >= 16;) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), block);
    const auto high = static_cast<unsigned>(_mm_movemask_epi8(block));
    if (high == 0) {
      at += 16;
      out += 16;
      continue;
    }
    const int ascii = __builtin_ctz(high);
    const Character& character = table_[static_cast<unsigned char>(at[ascii])];
    std::memcpy(out + ascii, character.utf8, sizeof character.utf8);
    at += ascii + 1;
    out += ascii + character.size;
  }
  for (; at < end; ++at) {
    const Character& character = table_[static_cast<unsigned char>(*at)];
    std::memcpy(out, character.utf8, sizeof character.utf8);
    out += character.size;
  }
  text.resize(size);
  return text;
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

// Two passes: the size first, so the text is allocated once at its size, then the characters.
// Link files are mostly ASCII, which both passes take 8 bytes at a time; the byte order of the
// word does not matter, as only whether some byte has its top bit is asked.
std::string SingleByteText::ToUtf8(std::string_view bytes) const {
  const char* const begin = bytes.data();
  const char* const end = begin + bytes.size();
  std::size_t size = 0;
  for (const char* at = begin; at < end;) {
    if (end - at >= 8 && (Load8(at) & kHighBits) == 0) {
      at += 8;
      size += 8;
      continue;
    }
    size += table_[static_cast<unsigned char>(*at++)].size;
  }
  std::string text(size, '\0');
  char* out = &text[0];
  for (const char* at = begin; at < end;) {
    if (end - at >= 8 && (Load8(at) & kHighBits) == 0) {
      std::memcpy(out, at, 8);
      at += 8;
      out += 8;
      continue;
    }
    const Character& character = table_[static_cast<unsigned char>(*at++)];
    std::memcpy(out, character.utf8, character.size);
    out += character.size;
  }
  return text;
}

#endif

}  // namespace querlo::links
