// The blanks of terms that come from outside the bar, the selection's and the command line's:
// what the selection folds into one blank, and what makes handed-over terms blank.
#pragma once

#include <string_view>

namespace querlo {

// The ASCII blanks and line breaks (space, tab, LF, VT, FF, CR), NEL (U+0085), the no-break
// space (U+00A0), the line and paragraph separators (U+2028, U+2029) and the ideographic space
// (U+3000). Zero-width characters are not blanks: they may hold a word together (ZWJ in an
// emoji, ZWNJ in Persian), and they stay where they are.
bool IsTermBlank(char32_t code);

// Whether the UTF-8 `text` holds nothing but such blanks (the empty text included). Bytes that
// are not UTF-8 are no blank.
bool IsBlankTerms(std::string_view text);

}  // namespace querlo
