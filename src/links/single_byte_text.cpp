#include "links/single_byte_text.h"

#include <algorithm>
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

}  // namespace

SingleByteText SingleByteText::Windows1252(const Converter& as_converted) {
  return SingleByteText(Windows1252High(), as_converted);
}

SingleByteText::SingleByteText(const std::array<char16_t, 128>& high,
                               const Converter& as_converted) {
  for (int byte = 0; byte < 256; ++byte) {
    const char16_t code = byte < 0x80 ? static_cast<char16_t>(byte) : high[byte - 0x80];
    std::string utf8;
    if (byte >= 0x80 && code == kUndefined) {
      utf8 = as_converted(static_cast<unsigned char>(byte));
      if (utf8.empty()) utf8 = "\xEF\xBF\xBD";  // no character at all: the replacement
      utf8.resize(std::min<std::size_t>(utf8.size(), 3));
    } else if (code < 0x80) {
      utf8 = {static_cast<char>(code)};
    } else if (code < 0x800) {
      utf8 = {static_cast<char>(0xC0 | code >> 6), static_cast<char>(0x80 | (code & 0x3F))};
    } else {
      utf8 = {static_cast<char>(0xE0 | code >> 12), static_cast<char>(0x80 | (code >> 6 & 0x3F)),
              static_cast<char>(0x80 | (code & 0x3F))};
    }
    Character& character = table_[static_cast<std::size_t>(byte)];
    character.size = static_cast<std::uint32_t>(utf8.size());
    utf8.copy(character.ending + sizeof character.ending - utf8.size(), utf8.size());
  }
}

std::string SingleByteText::ToUtf8(std::string_view bytes) const {
  const std::size_t grown = bytes.size() + Growth(bytes);
  std::string text;
  text.reserve(grown);
  text.assign(bytes);
  ConvertGuessed(text, grown);  // counted: it begins at the front
  return text;
}

std::size_t SingleByteText::ToUtf8InPlace(std::string& text, std::size_t guessed_size) const {
  // No character takes more than three bytes; a guess beyond that is no help.
  const std::size_t size = text.size();
  const bool can_be = guessed_size >= size && guessed_size - size <= 2 * size;
  return ConvertGuessed(text, can_be ? guessed_size : size + Growth(text));
}

std::size_t SingleByteText::ConvertGuessed(std::string& text, std::size_t grown) const {
  const std::size_t size = text.size();
  text.resize(grown);
  Progress done = ConvertFromBack(&text[0], size, grown);
  if (done.unread != 0) {
    // Guessed short: the UTF-8 so far moves up by what the rest still needs, now counted.
    const std::size_t more =
        done.unread + Growth(std::string_view(text.data(), done.unread)) - done.written;
    text.resize(grown + more);
    char* const data = &text[0];
    std::memmove(data + done.written + more, data + done.written, grown - done.written);
    done = ConvertFromBack(data, done.unread, done.written + more);
  }
  return done.written;  // where the guess was too large, the UTF-8 begins that much later
}

}  // namespace querlo::links
