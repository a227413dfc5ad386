#include "tray/selection.h"

#include <utf8.h>

#include "platform/grapheme_break.h"
#include "tray/term_blanks.h"

namespace querlo {

namespace {

// The blanks of a text in a legacy code page: ASCII only, since the same byte may be a blank
// in one code page and half of a character in another (0xA0 is a no-break space in 1252 and
// a trail byte in 932).
bool IsLegacyBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Runs of blanks become one blank, and none is kept at the start. Stops once `enough` code
// points that are no blank are kept: the cut looks no further, and a clipboard of megabytes
// is not copied whole for 1,000 characters.
std::string FoldedUtf8(const std::string& text, std::size_t enough) {
  std::string terms;
  bool blank = false;
  std::size_t kept = 0;
  for (auto it = text.begin(); it != text.end() && kept < enough;) {
    const auto from = it;
    if (IsTermBlank(utf8::unchecked::next(it))) {
      blank = !terms.empty();
      continue;
    }
    if (blank) terms += ' ';
    blank = false;
    terms.append(from, it);
    ++kept;
  }
  return terms;
}

std::string FoldedLegacy(const std::string& text, std::size_t enough) {
  std::string terms;
  bool blank = false;
  for (auto it = text.begin(); it != text.end() && terms.size() < enough; ++it) {
    if (IsLegacyBlank(*it)) {
      blank = !terms.empty();
      continue;
    }
    if (blank) terms += ' ';
    blank = false;
    terms += *it;
  }
  return terms;
}

// The length in bytes of the longest start of the UTF-8 `text` that holds at most
// `max_characters` code points and ends where a grapheme cluster ends: a letter keeps its
// marks, a flag its two halves, an emoji sequence its parts. A first cluster longer than that
// (a letter under hundreds of marks) is cut all the same, after `max_characters`.
std::size_t ClustersLength(const std::string& text, std::size_t max_characters) {
  GraphemeBreaker breaker;
  std::size_t characters = 0;
  std::size_t boundary = 0;
  for (auto it = text.begin(); it != text.end();) {
    const auto at = static_cast<std::size_t>(it - text.begin());
    const bool breaks = breaker.BreaksBefore(utf8::unchecked::next(it));
    if (breaks) boundary = at;
    if (characters == max_characters) return boundary > 0 ? boundary : at;
    ++characters;
  }
  return text.size();
}

// A legacy code page's characters are one or two bytes, and a byte below 0x80 surely ends one.
std::size_t LegacyLength(const std::string& text, std::size_t max_characters) {
  if (text.size() <= max_characters) return text.size();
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
  if (utf8::is_valid(text.begin(), text.end())) {
    terms = FoldedUtf8(text, max_characters + 1);
    terms.resize(ClustersLength(terms, max_characters));
  } else {
    terms = FoldedLegacy(text, max_characters + 1);
    terms.resize(LegacyLength(terms, max_characters));
  }
  return TrimmedEnd(std::move(terms));
}

}  // namespace querlo
