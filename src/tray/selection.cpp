#include "tray/selection.h"

#include <utf8.h>

namespace querlo {

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The length in bytes of the first `max_characters` characters of `text`.
std::size_t CharactersLength(const std::string& text, std::size_t max_characters) {
  if (text.size() <= max_characters) return text.size();
  if (utf8::is_valid(text.begin(), text.end())) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (IsContinuationByte(text[i])) continue;
      if (characters == max_characters) return i;
      ++characters;
    }
    return text.size();
  }
  std::size_t cut = max_characters;
  while (cut > 0 && (static_cast<unsigned char>(text[cut - 1]) & 0x80) != 0) --cut;
  return cut;
}

std::string TrimmedEnd(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

std::string SelectionTerms(const std::string& text, std::size_t max_characters) {
  std::string terms;
  terms.reserve(text.size());
  bool blank = false;
  for (const char c : text) {
    if (IsSpace(c)) {
      blank = !terms.empty();
      continue;
    }
    if (blank) terms += ' ';
    blank = false;
    terms += c;
  }
  terms.resize(CharactersLength(terms, max_characters));
  return TrimmedEnd(std::move(terms));
}

}  // namespace querlo
