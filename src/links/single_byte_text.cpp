#include "links/single_byte_text.h"

#include <cstdint>
#include <cstring>

namespace querlo::links {

namespace {

constexpr char16_t kUndefined = 0;

// Windows-1252 from 0x80 on; from 0xA0 on, each byte is the Latin-1 character of its number.
constexpr std::array<char16_t, 128> Windows1252High() {
  constexpr char16_t k80To9F[32] = {
      0x20AC,     kUndefined, 0x201A, 0x0192, 0x201E, 0x2026,     0x2020, 0x2021,
      0x02C6,     0x2030,     0x0160, 0x2039, 0x0152, kUndefined, 0x017D, kUndefined,
      kUndefined, 0x2018,     0x2019, 0x201C, 0x201D, 0x2022,     0x2013, 0x2014,
      0x02DC,     0x2122,     0x0161, 0x203A, 0x0153, kUndefined, 0x017E, 0x0178};
  std::array<char16_t, 128> high{};
  for (int i = 0; i < 128; ++i) high[i] = i < 32 ? k80To9F[i] : static_cast<char16_t>(0x80 + i);
  return high;
}

constexpr std::uint64_t kHighBits = 0x8080808080808080u;

std::uint64_t Load8(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

}  // namespace

SingleByteText SingleByteText::Windows1252(const Converter& as_converted) {
  return SingleByteText(Windows1252High(), as_converted);
}

SingleByteText::SingleByteText(const std::array<char16_t, 128>& high,
                               const Converter& as_converted) {
  for (int byte = 0; byte < 256; ++byte) {
    Character& character = table_[static_cast<std::size_t>(byte)];
    const char16_t code = byte < 0x80 ? static_cast<char16_t>(byte) : high[byte - 0x80];
    if (byte >= 0x80 && code == kUndefined) {
      const std::string utf8 = as_converted(static_cast<unsigned char>(byte));
      character.size = static_cast<unsigned char>(utf8.copy(character.utf8, sizeof character.utf8));
    } else if (code < 0x80) {
      character = {1, {static_cast<char>(code)}};
    } else if (code < 0x800) {
      character = {2,
                   {static_cast<char>(0xC0 | code >> 6), static_cast<char>(0x80 | (code & 0x3F))}};
    } else {
      character = {
          3,
          {static_cast<char>(0xE0 | code >> 12), static_cast<char>(0x80 | (code >> 6 & 0x3F)),
           static_cast<char>(0x80 | (code & 0x3F))}};
    }
  }
}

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

}  // namespace querlo::links
