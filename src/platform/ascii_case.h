// Case folding of the ASCII letters only, for keywords, filtered words, browser names, setting
// words, address schemes and the history's matches. It is the same in every locale (the C
// library's tolower is not), and it leaves every byte beyond ASCII alone, so the other letters
// of UTF-8 or of a code page must match exactly.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace querlo {

constexpr char FoldAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string FoldAscii(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = FoldAscii(c);
  return folded;
}

inline bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return FoldAscii(x) == FoldAscii(y);
         });
}

inline bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view start) {
  return text.size() >= start.size() &&
         EqualsIgnoringAsciiCase(text.substr(0, start.size()), start);
}

}  // namespace querlo
