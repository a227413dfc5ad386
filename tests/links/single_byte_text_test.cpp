#include "links/single_byte_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace querlo::links {
namespace {

// What each platform's converter makes of the five bytes that Windows-1252 leaves undefined,
// and a converter that gives a character of one byte, which takes a byte away from the
// counted growth.
const struct {
  const char* name;
  SingleByteText::Converter converter;
} kConverters[] = {
    {"as iconv", [](unsigned char) { return std::string("\uFFFD"); }},
    {"as Windows",
     [](unsigned char byte) {
       return std::string{static_cast<char>(0xC0 | byte >> 6),
                          static_cast<char>(0x80 | (byte & 0x3F))};
     }},
    {"as a question mark", [](unsigned char) { return std::string("?"); }},
};

// Texts of every length up to a few blocks and longer ones, with bytes beyond ASCII from none
// to all, alone, in pairs a few bytes apart (as in "à Zürich") and in runs, some of them from
// 0x80 to 0x9F; each converted a byte at a time and as a whole, into a copy and in place, with
// any guess at its size, must agree.
TEST(SingleByteText, WholeTextsConvertAsTheirBytesDoOneByOne) {
  std::uint32_t seed = 1252;
  const auto next = [&seed](std::uint32_t below) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % below;
  };
  std::vector<std::string> texts;
  for (const std::uint32_t per_mille : {0u, 5u, 20u, 100u, 400u, 1000u}) {
    for (const std::size_t size : {0u, 15u, 31u, 32u, 33u, 63u, 64u, 65u, 96u, 97u, 200u, 4000u}) {
      for (int variant = 0; variant < 6; ++variant) {
        std::string text;
        while (text.size() < size) {
          if (next(1000) >= per_mille) {
            text += static_cast<char>(0x20 + next(0x5F));
            continue;
          }
          const char high =
              static_cast<char>(variant % 2 == 0 ? 0x80 + next(0x80) : 0x80 + next(0x20));
          text += high;
          if (next(2) == 0) text += std::string(next(4), 'z') + high;
        }
        text.resize(size);
        texts.push_back(text);
      }
    }
  }
  texts.push_back(std::string(100000, 'a') + "\xE9" + std::string(100000, 'b'));
  texts.push_back("\x80" + std::string(5000, 'a'));
  texts.push_back(std::string(5000, 'a') + "\x9D");

  for (const auto& c : kConverters) {
    const SingleByteText table = SingleByteText::Windows1252(c.converter);
    std::string bytes_utf8[256];
    for (int byte = 0; byte < 256; ++byte)
      bytes_utf8[byte] = table.ToUtf8(std::string(1, static_cast<char>(byte)));
    for (const std::string& text : texts) {
      std::string expected;
      for (const char byte : text) expected += bytes_utf8[static_cast<unsigned char>(byte)];
      EXPECT_EQ(table.ToUtf8(text), expected) << c.name << ", " << text.size() << " bytes";
      // In place, counting first, and going by a guessed size: right, short and long by a byte
      // or by many, and none at all (the text's own size, where it grows).
      const std::size_t size = text.size(), exact = expected.size();
      for (const std::size_t guess : {std::size_t{0}, exact, std::max<std::size_t>(exact, 1) - 1,
                                      exact + 1, size, (size + exact) / 2, exact + 100, 3 * size}) {
        std::string in_place = text;
        in_place.reserve(std::max(guess, size));
        const std::size_t start = table.ToUtf8InPlace(in_place, guess);
        EXPECT_EQ(in_place.substr(start), expected)
            << c.name << ", " << size << " bytes, guessed " << guess;
      }
    }
  }
}

}  // namespace
}  // namespace querlo::links
