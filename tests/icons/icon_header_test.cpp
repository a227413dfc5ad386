#include "icons/icon_header.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace querlo::icons {
namespace {

void Le(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}
void Be(std::string& out, std::uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Headers only: the check reads no pixels, so none are needed.
std::string Png(std::uint32_t width, std::uint32_t height) {
  std::string png("\x89PNG\r\n\x1a\n", 8);
  Be(png, 13, 4);
  png += "IHDR";
  Be(png, width, 4);
  Be(png, height, 4);
  png += std::string("\x08\x06\0\0\0", 5) + "crc!";
  return png;
}

std::string Jpeg(std::uint32_t width, std::uint32_t height) {
  std::string jpeg("\xFF\xD8", 2);
  jpeg += std::string("\xFF\xE0\0\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 18);
  jpeg += std::string("\xFF\xC0\0\x0B\x08", 5);
  Be(jpeg, height, 2);
  Be(jpeg, width, 2);
  jpeg += std::string("\x01\x01\x11\0", 4);
  jpeg += std::string("\xFF\xDA\0\x08\x01\x01\0\0\x3F\0", 10);
  return jpeg;
}

std::string Gif(std::uint32_t width, std::uint32_t height, std::uint32_t image_width = 1) {
  std::string gif = "GIF89a";
  Le(gif, width, 2);
  Le(gif, height, 2);
  gif += std::string("\x80\0\0", 3) + std::string(6, '\0');  // two colours
  gif += '\x2C';
  Le(gif, 0, 4);
  Le(gif, image_width, 2);
  Le(gif, 1, 2);
  gif += std::string("\0\x02\x02\x44\x01\0\x3B", 7);
  return gif;
}

std::string Bmp(std::uint32_t width, std::uint32_t height) {
  std::string bmp = "BM";
  bmp += std::string(12, '\0');
  Le(bmp, 40, 4);
  Le(bmp, width, 4);
  Le(bmp, height, 4);
  bmp += std::string(28, '\0');
  return bmp;
}

// A DIB as an ICO holds it: its height counts the mask's rows too.
std::string Dib(std::uint32_t side) {
  std::string dib;
  Le(dib, 40, 4);
  Le(dib, side, 4);
  Le(dib, side * 2, 4);
  dib += std::string(28, '\0');
  return dib;
}

struct Entry {
  std::string bytes;
  std::uint32_t offset_shift = 0;  // moves the entry's offset past where its bytes are
};

std::string Ico(const std::vector<Entry>& entries) {
  std::string ico;
  Le(ico, 0, 2);
  Le(ico, 1, 2);
  Le(ico, static_cast<std::uint32_t>(entries.size()), 2);
  auto offset = static_cast<std::uint32_t>(6 + 16 * entries.size());
  for (const Entry& entry : entries) {
    ico += std::string(8, '\0');
    Le(ico, static_cast<std::uint32_t>(entry.bytes.size()), 4);
    Le(ico, offset + entry.offset_shift, 4);
    offset += static_cast<std::uint32_t>(entry.bytes.size());
  }
  for (const Entry& entry : entries) ico += entry.bytes;
  return ico;
}

std::string Many(int count) {
  return Ico(std::vector<Entry>(static_cast<std::size_t>(count), Entry{Png(16, 16)}));
}

TEST(IconHeader, TheDeclaredSizeIsCheckedBeforeAnyDecoding) {
  struct Case {
    const char* name;
    std::string bytes;
    bool fits;
  };
  const Case cases[] = {
      {"PNG 256", Png(256, 256), true},
      {"PNG 257", Png(257, 256), false},
      {"PNG of no height", Png(16, 0), false},
      {"JPEG 256", Jpeg(256, 256), true},
      {"JPEG 257", Jpeg(256, 257), false},
      // The overflowing JPEG of the review: 291 bytes declaring 65500 x 21858.
      {"JPEG 65500 x 21858", Jpeg(65500, 21858), false},
      {"JPEG without a frame", std::string("\xFF\xD8\xFF\xDA\0\x02", 6), false},
      {"GIF 256", Gif(256, 256), true},
      {"GIF 257", Gif(257, 1), false},
      {"GIF whose image is wider than its screen allows", Gif(16, 16, 16000), false},
      {"BMP 256", Bmp(256, 256), true},
      {"BMP 257", Bmp(256, 257), false},
      {"BMP bottom-up 256", Bmp(256, static_cast<std::uint32_t>(-256)), true},
      {"ICO of a 256 PNG", Ico({{Png(256, 256)}}), true},
      {"ICO of a 257 PNG", Ico({{Png(257, 257)}}), false},
      {"ICO of a 256 DIB", Ico({{Dib(256)}}), true},
      {"ICO of a 257 DIB", Ico({{Dib(257)}}), false},
      {"ICO of 16 entries", Many(16), true},
      {"ICO of 17 entries", Many(17), false},
      {"ICO of no entry", Ico({}), false},
      {"ICO whose entry points outside the file", Ico({{Png(16, 16), 1}}), false},
      // The bomb of the review: entries that all point at one PNG declaring 8000 x 8000.
      {"ICO holding a PNG of 8000", Ico({{Png(16, 16)}, {Png(8000, 8000)}}), false},
      {"ICO whose directory is cut short", Many(2).substr(0, 20), false},
      {"no image", "<html>", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IconHeadersFit(c.bytes), c.fits) << c.name;
}

// Only the chosen entry reaches the decoder: a PNG as it is, a DIB as an ICO of its own.
TEST(IconHeader, AnIcosEntryNearestTheSizeIsHandedOnAlone) {
  const std::string ico = Ico({{Png(16, 16)}, {Dib(32)}, {Png(48, 48)}});
  EXPECT_EQ(IconToDecode(ico, 16), Png(16, 16));
  EXPECT_EQ(IconToDecode(ico, 44), Png(48, 48));
  const std::optional<std::string> alone = IconToDecode(ico, 32);
  ASSERT_TRUE(alone.has_value());
  EXPECT_EQ(*alone, Ico({{Dib(32)}}));
  EXPECT_EQ(IconToDecode(Png(24, 24), 16), Png(24, 24));
}

}  // namespace
}  // namespace querlo::icons
