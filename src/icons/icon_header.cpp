#include "icons/icon_header.h"

#include <cstdint>
#include <vector>

#include "icons/icon_scale.h"

namespace querlo::icons {

namespace {

using namespace std::string_view_literals;

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n"sv;

std::uint32_t Byte(std::string_view bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]);
}
std::uint32_t Le16(std::string_view bytes, std::size_t at) {
  return Byte(bytes, at) | Byte(bytes, at + 1) << 8;
}
std::uint32_t Le32(std::string_view bytes, std::size_t at) {
  return Le16(bytes, at) | Le16(bytes, at + 2) << 16;
}
std::uint32_t Be16(std::string_view bytes, std::size_t at) {
  return Byte(bytes, at) << 8 | Byte(bytes, at + 1);
}
std::uint32_t Be32(std::string_view bytes, std::size_t at) {
  return Be16(bytes, at) << 16 | Be16(bytes, at + 2);
}
// A signed 32-bit side (a bottom-up DIB's height is negative) as its size.
std::uint32_t Side32(std::string_view bytes, std::size_t at) {
  const std::uint32_t value = Le32(bytes, at);
  return value & 0x80000000u ? 0u - value : value;
}

bool SideFits(std::uint32_t side) {
  return side >= 1 && side <= static_cast<std::uint32_t>(kMostIconPixels);
}
bool SidesFit(std::uint32_t width, std::uint32_t height) {
  return SideFits(width) && SideFits(height);
}

bool StartsWith(std::string_view bytes, std::string_view start) {
  return bytes.substr(0, start.size()) == start;
}

// The IHDR chunk comes first (ISO/IEC 15948, 5.6).
std::optional<PixelSize> PngSize(std::string_view bytes) {
  if (bytes.size() < 24 || !StartsWith(bytes, kPngSignature) || bytes.substr(12, 4) != "IHDR")
    return std::nullopt;
  const std::uint32_t width = Be32(bytes, 16), height = Be32(bytes, 20);
  if (!SidesFit(width, height)) return std::nullopt;
  return PixelSize{static_cast<int>(width), static_cast<int>(height)};
}

// Every marker segment up to the first scan (ITU T.81, B.1): each SOF's frame must fit, and
// there must be one. A height of 0 (to come in a DNL marker) is refused.
bool JpegFits(std::string_view bytes) {
  bool framed = false;
  std::size_t at = 2;
  while (at + 4 <= bytes.size()) {
    if (Byte(bytes, at) != 0xFF) return false;
    const std::uint32_t marker = Byte(bytes, at + 1);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
      at += 2;
      continue;
    }
    if (marker == 0xD9) break;
    const std::uint32_t length = Be16(bytes, at + 2);
    if (length < 2) return false;
    const bool sof =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (sof) {
      if (length < 7 || at + 9 > bytes.size()) return false;
      if (!SidesFit(Be16(bytes, at + 7), Be16(bytes, at + 5))) return false;
      framed = true;
    }
    if (marker == 0xDA) break;
    at += 2 + length;
  }
  return framed;
}

// Past a chain of data sub-blocks; false when the file ends first.
bool SkipSubBlocks(std::string_view bytes, std::size_t& at) {
  while (at < bytes.size()) {
    const std::size_t length = Byte(bytes, at);
    at += 1 + length;
    if (length == 0) return true;
  }
  return false;
}

// The logical screen and every image descriptor (GIF89a, 18 and 20): a decoder allocates each
// image at its own size, whatever the screen says.
bool GifFits(std::string_view bytes) {
  if (bytes.size() < 13 || !SidesFit(Le16(bytes, 6), Le16(bytes, 8))) return false;
  std::size_t at = 13;
  if (Byte(bytes, 10) & 0x80) at += 3u << ((Byte(bytes, 10) & 7) + 1);
  while (at < bytes.size()) {
    const std::uint32_t block = Byte(bytes, at);
    if (block == 0x3B) break;
    if (block == 0x21) {
      at += 2;
      if (!SkipSubBlocks(bytes, at)) break;
    } else if (block == 0x2C) {
      if (at + 10 > bytes.size()) break;
      if (!SidesFit(Le16(bytes, at + 5), Le16(bytes, at + 7))) return false;
      const std::uint32_t packed = Byte(bytes, at + 9);
      at += 10;
      if (packed & 0x80) at += 3u << ((packed & 7) + 1);
      at += 1;  // the LZW code size
      if (!SkipSubBlocks(bytes, at)) break;
    } else {
      break;  // not GIF any more: the decoder refuses it or stops there
    }
  }
  return true;
}

// BITMAPCOREHEADER (12 bytes) or BITMAPINFOHEADER and its successors, after the file header.
bool BmpFits(std::string_view bytes) {
  if (bytes.size() < 26) return false;
  const std::uint32_t header = Le32(bytes, 14);
  if (header == 12) return SidesFit(Le16(bytes, 18), Le16(bytes, 20));
  return header >= 40 && bytes.size() >= 14 + 40 && SidesFit(Side32(bytes, 18), Side32(bytes, 22));
}

// An ICO entry's own header: a PNG, or a DIB whose height counts its mask too.
std::optional<PixelSize> IcoEntrySize(std::string_view entry) {
  if (StartsWith(entry, kPngSignature)) return PngSize(entry);
  if (entry.size() < 40 || Le32(entry, 0) < 40) return std::nullopt;
  const std::uint32_t width = Side32(entry, 4), height = Side32(entry, 8) / 2;
  if (!SidesFit(width, height)) return std::nullopt;
  return PixelSize{static_cast<int>(width), static_cast<int>(height)};
}

std::optional<std::string> IcoEntryToDecode(std::string_view bytes, int wanted) {
  if (bytes.size() < 6 || Le16(bytes, 0) != 0 || Le16(bytes, 2) != 1) return std::nullopt;
  const std::size_t count = Le16(bytes, 4);
  if (count == 0 || count > kMostIcoEntries || bytes.size() < 6 + 16 * count) return std::nullopt;
  std::vector<PixelSize> sizes;
  std::vector<std::string_view> entries;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = 6 + 16 * i;
    const std::uint64_t length = Le32(bytes, at + 8), offset = Le32(bytes, at + 12);
    if (offset + length > bytes.size()) return std::nullopt;
    entries.push_back(
        bytes.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(length)));
    const std::optional<PixelSize> size = IcoEntrySize(entries.back());
    if (!size) return std::nullopt;
    sizes.push_back(*size);
  }
  const std::size_t chosen = NearestFrame(sizes, wanted);
  if (chosen == sizes.size()) return std::nullopt;
  const std::string_view entry = entries[chosen];
  if (StartsWith(entry, kPngSignature)) return std::string(entry);
  // The one entry as an ICO of its own: the header, its directory entry pointing just past it.
  std::string alone(bytes.substr(0, 4));
  alone += "\1\0"sv;
  alone += bytes.substr(6 + 16 * chosen, 12);
  alone += "\x16\0\0\0"sv;
  alone += entry;
  return alone;
}

}  // namespace

std::optional<std::string> IconToDecode(std::string_view bytes, int wanted) {
  if (StartsWith(bytes, "\0\0\1\0"sv)) return IcoEntryToDecode(bytes, wanted);
  const bool fits = StartsWith(bytes, kPngSignature)      ? PngSize(bytes).has_value()
                    : StartsWith(bytes, "\xFF\xD8\xFF"sv) ? JpegFits(bytes)
                    : StartsWith(bytes, "GIF87a"sv) || StartsWith(bytes, "GIF89a"sv)
                        ? GifFits(bytes)
                    : StartsWith(bytes, "BM"sv) ? BmpFits(bytes)
                                                : false;
  if (!fits) return std::nullopt;
  return std::string(bytes);
}

bool IconHeadersFit(std::string_view bytes) {
  return IconToDecode(bytes, kMostIconPixels).has_value();
}

}  // namespace querlo::icons
