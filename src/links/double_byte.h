// The byte ranges of the double-byte code pages that Windows uses as the "ANSI" code page of
// a system locale: 932 (Japanese), 936 (Simplified Chinese), 949 (Korean), 950 (Traditional
// Chinese). A lead byte followed by a byte of the trail range is one character, even where the
// code page assigns nothing to the pair: the trail byte must never be read again on its own,
// since it may be "|" or "-" and would make or break an engine line.
#pragma once

#include <cstddef>

namespace querlo::links {

namespace detail {
struct ByteRange {
  unsigned char first, last;
};
struct DoubleByteRanges {
  unsigned code_page;
  ByteRange leads[2];
  ByteRange trails[3];
};
// An unused range is {0xFF, 0x00}, which holds no byte.
constexpr DoubleByteRanges kDoubleByteRanges[] = {
    {932, {{0x81, 0x9F}, {0xE0, 0xFC}}, {{0x40, 0x7E}, {0x80, 0xFC}, {0xFF, 0x00}}},
    {936, {{0x81, 0xFE}, {0xFF, 0x00}}, {{0x40, 0x7E}, {0x80, 0xFE}, {0xFF, 0x00}}},
    {949, {{0x81, 0xFE}, {0xFF, 0x00}}, {{0x41, 0x5A}, {0x61, 0x7A}, {0x81, 0xFE}}},
    {950, {{0x81, 0xFE}, {0xFF, 0x00}}, {{0x40, 0x7E}, {0xA1, 0xFE}, {0xFF, 0x00}}},
};

template <std::size_t N>
constexpr bool InRanges(const ByteRange (&ranges)[N], unsigned char byte) {
  for (const ByteRange& range : ranges)
    if (byte >= range.first && byte <= range.last) return true;
  return false;
}

constexpr const DoubleByteRanges* RangesOf(unsigned code_page) {
  for (const DoubleByteRanges& ranges : kDoubleByteRanges)
    if (ranges.code_page == code_page) return &ranges;
  return nullptr;
}
}  // namespace detail

// False for every byte of a code page that is not one of the four.
constexpr bool IsLeadByte(unsigned code_page, unsigned char byte) {
  const detail::DoubleByteRanges* ranges = detail::RangesOf(code_page);
  return ranges != nullptr && detail::InRanges(ranges->leads, byte);
}
constexpr bool IsTrailByte(unsigned code_page, unsigned char byte) {
  const detail::DoubleByteRanges* ranges = detail::RangesOf(code_page);
  return ranges != nullptr && detail::InRanges(ranges->trails, byte);
}

}  // namespace querlo::links
