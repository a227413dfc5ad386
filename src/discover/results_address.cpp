/*
 * Turns the address of a results page into a template by finding which part of it equals the words
 * searched for. The address is split into query pairs and path segments, and both sides are
 * compared after percent-decoding and folding, so spelling, case and blanks do not matter. The
 * chosen piece is replaced by |1| and the untouched pieces are joined again as they stood. Query
 * places are gathered before path places, and that order decides which one is taken.
 */
#include "discover/results_address.h"

#include <utf8.h>

#include <vector>

#include "discover/web_address.h"

namespace querlo::discover {

namespace {

// Maps one code point to one, by the fixed distance between capitals and small letters in each
// block: U+0401 plus 0x50 is U+0451. 0xD7 is the multiplication sign and 0x3A2 is unassigned, so
// both stay.
char32_t FoldLetter(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 0x20;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;     // Latin-1
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;  // Greek
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;                // Cyrillic
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  return c;
}

// One place the words may stand.
struct Place {
  bool in_query = false;
  std::size_t index = 0;  // of the query's pair or the path's segment
  std::string raw;        // as it stands in the address
};

// Keeps empty pieces, so Join with the same character restores the text exactly: "/a//b" gives "",
// "a", "", "b". An empty text gives one empty piece.
std::vector<std::string> Split(const std::string& text, char by) {
  std::vector<std::string> pieces;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = text.find(by, from);
    pieces.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return pieces;
    from = at + 1;
  }
}

std::string Join(const std::vector<std::string>& pieces, char by) {
  std::string text;
  for (std::size_t i = 0; i < pieces.size(); ++i) text += (i ? std::string(1, by) : "") + pieces[i];
  return text;
}

std::string Where(const Place& place) {
  // Names the pair by its key alone: "q=cats" is shown as "q=".
  if (place.in_query)
    return "the query's \u201C" + place.raw.substr(0, place.raw.find('=') + 1) + "\u201D";
  return "the path's \u201C" + place.raw + "\u201D";
}

}  // namespace

std::string FoldWords(std::string_view text) {
  std::string folded;
  bool blank = false;
  auto at = text.begin();
  while (at != text.end()) {
    char32_t c = 0;
    try {
      c = static_cast<char32_t>(utf8::next(at, text.end()));
    } catch (const utf8::exception&) {
      // A byte that is not valid UTF-8 is taken as a Latin-1 letter, so an address escaped as %E9
      // still matches a typed é. It also moves `at` on, without which the loop would not end.
      c = static_cast<unsigned char>(*at++);
    }
    if (c == ' ' || c == '\t') {
      // The blank is remembered and written just before the next letter, so leading and trailing
      // ones vanish: " New  York " becomes "new york".
      blank = !folded.empty();
      continue;
    }
    if (blank) folded += ' ';
    blank = false;
    utf8::append(FoldLetter(c), std::back_inserter(folded));
  }
  return folded;
}

std::optional<WordsPlace> TemplateFromResults(std::string_view address, std::string_view words,
                                              std::string& refusal) {
  const std::string wanted = FoldWords(words);
  if (wanted.empty()) {
    refusal = "Type the words you searched for on the site.";
    return std::nullopt;
  }
  // An address pasted with its blanks as typed still splits where a copied one would.
  if (!IsWebAddress(address)) {
    refusal = "This is no web address: " + std::string(address);
    return std::nullopt;
  }
  WebAddress parts = SplitAddress(address);
  // Without a query there must be no pairs at all; Split would give one empty piece.
  std::vector<std::string> pairs =
      parts.has_query ? Split(parts.query, '&') : std::vector<std::string>{};
  std::vector<std::string> segments = Split(parts.path, '/');
  std::vector<Place> found;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    // The first "=" divides key from value, so a value may itself hold "=". A pair without one has
    // no value to compare.
    const std::size_t equals = pairs[i].find('=');
    if (equals == std::string::npos) continue;
    if (FoldWords(PercentDecode(pairs[i].substr(equals + 1), true)) == wanted)
      found.push_back({true, i, pairs[i]});
  }
  // "+" counts as a blank in the path too, so a segment "new+york" matches "New York".
  for (std::size_t i = 0; i < segments.size(); ++i)
    if (!segments[i].empty() && FoldWords(PercentDecode(segments[i], true)) == wanted)
      found.push_back({false, i, segments[i]});
  if (found.empty()) {
    refusal = "The words \u201C" + std::string(words) +
              "\u201D stand nowhere in this address, so nothing was added. Search for them on the "
              "site, copy the address of the results page, and paste it here with the same words.";
    return std::nullopt;
  }
  const Place& taken = found.front();
  if (taken.in_query)
    pairs[taken.index] = taken.raw.substr(0, taken.raw.find('=') + 1) + "|1|";
  else
    segments[taken.index] = "|1|";
  // Only the taken piece has changed: "q=cats&p=2" is now "q=|1|&p=2". With no query the join is
  // empty, and JoinAddress leaves out the "?" because has_query is false.
  parts.query = Join(pairs, '&');
  parts.path = Join(segments, '/');
  WordsPlace place{JoinAddress(parts), {}};
  if (found.size() > 1)
    place.note = "The words stand in the address twice: Querlo took " + Where(taken) + ", not " +
                 Where(found[1]) + ".";
  return place;
}

}  // namespace querlo::discover
