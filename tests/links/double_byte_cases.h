// Texts in the double-byte code pages that both legacy decoders (iconv's and Windows') must read
// alike. A lead byte and a byte of the trail range are one character, assigned or not: the
// trail byte, often "|", must not come back as a character of its own and make an engine line.
// (Windows gives the unassigned pairs of 936 and 950 characters of the private use area, so
// only 932 and 949 show an unassigned pair here.)
#pragma once

#include <string>

namespace querlo::testing_cases {

struct DoubleByteCase {
  unsigned code_page;
  std::string bytes, text;
};

inline const DoubleByteCase kDoubleByteCases[] = {
    {932, "\x92|||\x8C|", "\u7af9||\u82b8"},  // assigned pairs with "|" as trail
    {932, "Name\x85|||x", "Name\uFFFD||x"},   // an unassigned pair takes its "|"
    {932, "\x82|||", "\uFFFD||"},             // likewise in a row of kana
    {932, "a\x82", "a\uFFFD"},                // a lead byte cut off at the end
    {932, "\x82 b", "\uFFFD b"},              // a lead byte before no trail byte
    {936, "\x81|||", "\u4e85||"},             // "|" is a trail byte in GBK too
    {949, "\xC9\x41-", "\uFFFD-"},            // unassigned in Unified Hangul
    {949, "\x81|||", "\uFFFD|||"},            // "|" is no trail byte there
    {950, "\xA4|||", "\u5f0b||"},             // and in Big5
};

}  // namespace querlo::testing_cases
