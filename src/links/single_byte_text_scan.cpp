// The conversion of Windows-1252 text through its table: a scan over the whole link file, so it
// has a file of its own, compiled for SSE2 where that is there.
#include <cstdint>
#include <cstring>

#include "links/single_byte_text.h"
#include "links/sse2.h"  // last: it may set the target for the rest of the file

namespace querlo::links {

// From the back, so that the text is converted where it was read: what is written then always
// lies at or past what is still to be read, as each character only adds bytes.
#if defined(QUERLO_SSE2)

// Link files are mostly ASCII: both passes take 16 bytes at a time.
std::size_t SingleByteText::Growth(std::string_view bytes) const {
  const char* at = bytes.data();
  const char* const end = at + bytes.size();
  std::size_t growth = 0;
  for (; end - at >= 16; at += 16) {
    auto high = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at))));
    for (; high != 0; high &= high - 1)
      growth += table_[static_cast<unsigned char>(at[__builtin_ctz(high)])].size - 1u;
  }
  for (; at < end; ++at) growth += table_[static_cast<unsigned char>(*at)].size - 1u;
  return growth;
}

// A block is stored whole once it lies past what is still to be read, which is nearly always: the
// ASCII after its last byte beyond ASCII then stands where it belongs, and that byte's UTF-8 is
// written over the rest. Near the front of the text only that ASCII is moved.
void SingleByteText::ConvertFromBack(char* text, std::size_t size, std::size_t grown) const {
  const char* in = text + size;
  char* out = text + grown;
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
    in -= ascii + 1;
    const Character& character = table_[static_cast<unsigned char>(*in)];
    out -= ascii;
    out -= character.size;
    for (unsigned i = 0; i < character.size; ++i) out[i] = character.utf8[i];
  }
  while (in != text) {
    const Character& character = table_[static_cast<unsigned char>(*--in)];
    out -= character.size;
    for (unsigned i = 0; i < character.size; ++i) out[i] = character.utf8[i];
  }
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

void SingleByteText::ConvertFromBack(char* text, std::size_t size, std::size_t grown) const {
  const char* in = text + size;
  char* out = text + grown;
  while (in != text) {
    if (in - text >= 8 && (Load8(in - 8) & kHighBits) == 0) {
      in -= 8;
      out -= 8;
      std::memmove(out, in, 8);
      continue;
    }
    const Character& character = table_[static_cast<unsigned char>(*--in)];
    out -= character.size;
    for (unsigned i = 0; i < character.size; ++i) out[i] = character.utf8[i];
  }
}

#endif

}  // namespace querlo::links
