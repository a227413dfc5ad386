/*
 * Reads the keyword at the end of an engine's name and finds the engine that a keyword in typed
 * text stands for. SplitName and FindKeywordWords both put words to CheckKeyword, so a word
 * refused in a file is no keyword when typed either. EngineWalker hands the engine lines, with
 * their categories, to KeywordTable, which sorts them once for repeated lookups, and to
 * ResolveKeyword, which walks the text anew on each call. In both, the first line in the file with
 * a keyword owns it.
 */
#include "links/keywords.h"

#include <algorithm>

#include "links/link_lines.h"
#include "platform/ascii_case.h"

namespace querlo::links {

namespace {

constexpr char kBlank = ' ';
constexpr std::size_t npos = std::string_view::npos;

// Code points of UTF-8 text: every byte but the continuation bytes (10xxxxxx) starts one.
std::size_t Characters(std::string_view text) {
  // The letter é is C3 A9: C3 & C0 is C0 and counts, A9 & C0 is 80 and does not, so it is one
  // character.
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// An engine line with the category that lists it.
struct EngineAt {
  std::string_view line;
  std::size_t number = 0;
  std::string_view category;
  std::size_t header_line = 0;
};

// The engine lines of a file in order, each with its category: the header whose block of
// engine lines holds it. A blank line ends a block, so the engines after it, like those
// above the first header, belong to no category.
class EngineWalker {
 public:
  explicit EngineWalker(std::string_view text) : lines_(text) {}

  bool Next(EngineAt& engine) {
    std::string_view line;
    while (lines_.Next(line)) {
      ++number_;
      if (IsEngineLine(line)) {
        engine = {line, number_, header_, header_line_};
        return true;
      }
      // Of several header lines in a row the last one counts, since each replaces the one before.
      header_ = Trim(line);
      header_line_ = header_.empty() ? 0 : number_;
    }
    return false;
  }

 private:
  LineSplitter lines_;
  std::size_t number_ = 0;
  std::string_view header_;
  std::size_t header_line_ = 0;
};

// `fields` and `parts` must come from the line in `at`; nothing here checks that they belong
// together.
KeywordOwner MakeOwner(const EngineAt& at, const EngineFields& fields, const NameParts& parts) {
  KeywordOwner owner;
  owner.keyword = std::string(parts.keyword);
  owner.category = std::string(at.category);
  owner.name = std::string(fields.name);
  owner.label = std::string(parts.label);
  owner.url_template = std::string(fields.url_template);
  if (fields.description) owner.description = std::string(*fields.description);
  owner.line = at.number;
  owner.header_line = at.header_line;
  return owner;
}

}  // namespace

std::string_view KeywordProblemText(KeywordProblem problem) {
  switch (problem) {
    case KeywordProblem::kNone:
      return {};
    case KeywordProblem::kEmpty:
      return "the keyword is empty";
    case KeywordProblem::kTooLong:
      return "the keyword is longer than 16 characters";
    case KeywordProblem::kHoldsMark:
      return "the keyword holds a further !";
    case KeywordProblem::kHoldsBar:
      return "the keyword holds a |";
  }
  return {};
}

// The order decides which problem is told where several hold: a word that is too long and also
// holds a mark gives kHoldsMark. Blanks are not looked for, as the callers here cut their words at
// blanks.
KeywordProblem CheckKeyword(std::string_view word) {
  if (word.empty()) return KeywordProblem::kEmpty;
  if (word.find(kKeywordMark) != npos) return KeywordProblem::kHoldsMark;
  if (word.find(kEngineMark) != npos) return KeywordProblem::kHoldsBar;
  if (Characters(word) > kLongestKeyword) return KeywordProblem::kTooLong;
  return KeywordProblem::kNone;
}

// "Maps !m" gives the keyword "m" and the label "Maps". The mark must follow a blank, so a name
// that is just "!m" has no keyword and stays whole as its label.
NameParts SplitName(std::string_view name) {
  NameParts parts;
  parts.label = Trim(name);
  // For a name of blanks alone npos + 1 wraps to 0, so `head` is empty and the search for a blank
  // finds nothing.
  const std::string_view head = name.substr(0, name.find_last_not_of(kBlank) + 1);
  const std::size_t blank = head.rfind(kBlank);
  // `head` ends in a character that is not a blank, so there is one to read after any blank in it.
  if (blank == npos || head[blank + 1] != kKeywordMark) return parts;
  const std::string_view word = head.substr(blank + 1);
  parts.problem = CheckKeyword(word.substr(1));
  // The label keeps the whole name here, bad word included, and the keyword stays empty, which the
  // callers take as having none.
  if (parts.problem != KeywordProblem::kNone) {
    parts.bad_word = word;
    return parts;
  }
  parts.keyword = word.substr(1);
  parts.label = Trim(head.substr(0, blank));
  return parts;
}

std::optional<std::string_view> KeywordOf(std::string_view name) {
  const NameParts parts = SplitName(name);
  if (parts.keyword.empty()) return std::nullopt;
  return parts.keyword;
}

bool SameKeyword(std::string_view a, std::string_view b) {
  return EqualsIgnoringAsciiCase(a, b);
}

std::string FoldKeyword(std::string_view keyword) {
  return FoldAscii(keyword);
}

// Tries the first and the last word. "!g cats" gives a start word with the terms "cats", "cats !g"
// an end word with the same terms. In "!a cats !b" both are found, and the terms of each still
// hold the other: "cats !b" and "!a cats".
KeywordWords FindKeywordWords(std::string_view typed) {
  KeywordWords words;
  const std::size_t first = typed.find_first_not_of(kBlank);
  if (first == npos) return words;
  const std::size_t last = typed.find_last_not_of(kBlank) + 1;
  const auto word_at = [&](std::size_t begin, std::size_t end) -> std::optional<KeywordWord> {
    if (typed[begin] != kKeywordMark) return std::nullopt;
    const std::string_view keyword = typed.substr(begin + 1, end - begin - 1);
    if (CheckKeyword(keyword) != KeywordProblem::kNone) return std::nullopt;
    const std::string_view before = typed.substr(first, begin - first);
    const std::string_view after = typed.substr(end, last - end);
    return KeywordWord{keyword, Trim(begin == first ? after : before), begin, end, begin == first};
  };
  // With a single word and no blank after it, find gives npos, and the minimum brings the end back
  // to `last`.
  words.start = word_at(first, std::min(typed.find(kBlank, first), last));
  const std::size_t blank = typed.rfind(kBlank, last - 1);
  // A blank before `first` is only leading space, so the last word is then the first one too.
  words.end = word_at(blank == npos || blank < first ? first : blank + 1, last);
  // A lone "!g" is both words, and word_at marks it as standing at the start; the end word must
  // not say so.
  if (words.end) words.end->at_start = false;
  return words;
}

// The start word wins here whether or not an engine has it, while ResolveKeyword can fall back on
// the end word.
std::optional<KeywordWord> FindKeywordWord(std::string_view typed) {
  KeywordWords words = FindKeywordWords(typed);
  return words.start ? words.start : words.end;
}

std::string ReplaceTermsKeepingKeyword(std::string_view typed, std::string_view new_terms) {
  const auto word = FindKeywordWord(typed);
  if (!word) return std::string(new_terms);
  return ReplaceTermsKeepingKeyword(typed, *word, new_terms);
}

// `word` must have been found in this same `typed`, as its offsets cut the kept word out. With the
// new terms "dogs", "!g cats" becomes "!g dogs" and "cats !g" becomes "dogs !g"; empty terms leave
// the keyword without a blank beside it.
std::string ReplaceTermsKeepingKeyword(std::string_view typed, const KeywordWord& word,
                                       std::string_view new_terms) {
  const std::string kept(typed.substr(word.begin, word.end - word.begin));
  const std::string terms(Trim(new_terms));
  if (terms.empty()) return kept;
  return word.at_start ? kept + kBlank + terms : terms + kBlank + kept;
}

namespace {

// `part` must be a view into `text`, or the difference of the pointers means nothing.
std::uint32_t Offset(std::string_view text, std::string_view part) {
  return static_cast<std::uint32_t>(part.data() - text.data());
}

// Keywords in their folded order, as the table sorts and searches them.
bool FoldedLess(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return FoldAscii(x) < FoldAscii(y); });
}

}  // namespace

std::string_view KeywordTable::KeywordAt(const Place& place) const {
  return text_.substr(place.keyword, place.keyword_size);
}

// Every keyword line first; the first line of each keyword, in file order, owns it, and the
// later ones are its duplicates.
KeywordTable::KeywordTable(std::string_view text) : text_(text) {
  EngineWalker walker(text);
  EngineAt at;
  while (walker.Next(at)) {
    const NameParts parts = SplitName(at.line.substr(0, FindMarker(at.line, kEngineMark)));
    // An engine with a bad keyword is listed but owns nothing, so it cannot make a later line a
    // duplicate.
    if (parts.problem != KeywordProblem::kNone) {
      bad_.push_back({parts.bad_word, parts.problem, at.number});
      continue;
    }
    if (parts.keyword.empty()) continue;
    Place place;
    place.line = Offset(text, at.line);
    place.line_size = static_cast<std::uint32_t>(at.line.size());
    place.number = static_cast<std::uint32_t>(at.number);
    // Above the first header the category is a default view with no data pointer to subtract from;
    // its size of 0 makes the offset irrelevant.
    place.header = at.category.empty() ? 0 : Offset(text, at.category);
    place.header_size = static_cast<std::uint32_t>(at.category.size());
    place.header_line = static_cast<std::uint32_t>(at.header_line);
    place.keyword = Offset(text, parts.keyword);
    place.keyword_size = static_cast<std::uint8_t>(parts.keyword.size());
    owners_.push_back(place);
  }
  const auto by_keyword = [this](std::uint32_t a, std::uint32_t b) {
    return FoldedLess(KeywordAt(owners_[a]), KeywordAt(owners_[b]));
  };
  std::vector<std::uint32_t> order(owners_.size());
  for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  // Stable, so that equal keywords stay in file order and each run begins with its owner.
  std::stable_sort(order.begin(), order.end(), by_keyword);
  std::vector<bool> owns(owners_.size(), true);
  for (std::size_t k = 1; k < order.size(); ++k) {
    const Place& first = owners_[order[k - 1]];
    const Place& place = owners_[order[k]];
    if (!SameKeyword(KeywordAt(first), KeywordAt(place))) continue;
    owns[order[k]] = false;
    order[k] = order[k - 1];  // the run's owner, for the next of the run
    duplicates_.push_back({KeywordAt(place), place.number, owners_[order[k]].number});
  }
  // The loop above found them in keyword order; this puts them back in file order.
  std::sort(duplicates_.begin(), duplicates_.end(),
            [](const DuplicateKeyword& a, const DuplicateKeyword& b) { return a.line < b.line; });
  std::size_t kept = 0;
  for (std::size_t i = 0; i < owners_.size(); ++i)
    if (owns[i]) owners_[kept++] = owners_[i];
  owners_.resize(kept);
  owners_.shrink_to_fit();
  // Closing the gaps has moved the places, so the old indexes no longer fit and the order is made
  // afresh. No two keywords are equal now, so a plain sort will do.
  order.assign(kept, 0);
  for (std::uint32_t i = 0; i < kept; ++i) order[i] = i;
  std::sort(order.begin(), order.end(), by_keyword);
  by_keyword_ = std::move(order);
}

// `index` counts the owners in file order, not in keyword order, and must be below their number.
// The line is split again on each call, since the table keeps only offsets and sizes.
KeywordOwner KeywordTable::Owner(std::size_t index) const {
  const Place& place = owners_[index];
  const std::string_view line = text_.substr(place.line, place.line_size);
  const EngineFields fields = SplitEngineLine(line);
  const EngineAt at{line, place.number, text_.substr(place.header, place.header_size),
                    place.header_line};
  return MakeOwner(at, fields, SplitName(fields.name));
}

std::optional<KeywordOwner> KeywordTable::Find(std::string_view keyword) const {
  const auto found = std::lower_bound(
      by_keyword_.begin(), by_keyword_.end(), keyword,
      [this](std::uint32_t a, std::string_view b) { return FoldedLess(KeywordAt(owners_[a]), b); });
  // lower_bound also stops at the next greater keyword when the one sought is absent, hence the
  // second test.
  if (found == by_keyword_.end() || !SameKeyword(KeywordAt(owners_[*found]), keyword))
    return std::nullopt;
  return Owner(*found);
}

KeywordResolution ResolveKeyword(std::string_view text, std::string_view typed) {
  KeywordResolution result;
  // What the caller gets back when no keyword is typed or no engine has it: the typed text
  // unchanged.
  result.terms = std::string(typed);
  const KeywordWords words = FindKeywordWords(typed);
  if (!words.start && !words.end) return result;
  std::optional<KeywordOwner> end_owner;
  EngineWalker walker(text);
  EngineAt at;
  // Run at every keystroke over every engine line: only the name is looked at, and the rest of
  // the line is split only for the owner found.
  while (walker.Next(at)) {
    const NameParts parts = SplitName(at.line.substr(0, FindMarker(at.line, kEngineMark)));
    if (parts.keyword.empty()) continue;
    if (words.start && SameKeyword(parts.keyword, words.start->keyword)) {
      result.engine = MakeOwner(at, SplitEngineLine(at.line), parts);
      result.word = words.start;
      result.terms = std::string(words.start->terms);
      return result;
    }
    if (words.end && !end_owner && SameKeyword(parts.keyword, words.end->keyword))
      end_owner = MakeOwner(at, SplitEngineLine(at.line), parts);
  }
  if (end_owner) {
    result.engine = std::move(end_owner);
    result.word = words.end;
    result.terms = std::string(words.end->terms);
  } else {
    result.unknown = std::string(words.start ? words.start->keyword : words.end->keyword);
  }
  return result;
}

}  // namespace querlo::links
