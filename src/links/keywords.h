// Keywords: an engine whose name ends in a blank, "!" and a short word can be searched from
// the terms box by typing that word with its "!" at the start or at the end of the terms.
//
// Everything here works on the decoded UTF-8 text of a link file (ReadLinkFile's text) and on
// the terms as typed. A blank is a space (code 32), as everywhere else in the link file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace querlo::links {

constexpr char kKeywordMark = '!';
constexpr std::size_t kLongestKeyword = 16;  // in characters (code points), not bytes

// Why the "!" word at the end of a name is no keyword.
enum class KeywordProblem {
  kNone,
  kEmpty,      // "!" alone
  kTooLong,    // more than kLongestKeyword characters
  kHoldsMark,  // a further "!"
  kHoldsBar,   // a "|"
};
// A short reason in English, for a linter's message; empty for kNone.
std::string_view KeywordProblemText(KeywordProblem problem);

// An engine's name taken apart. The name is read as written: spaces after the keyword are
// let pass, since the list does not show them and nobody would see why the keyword failed.
struct NameParts {
  std::string_view label;    // the name without its keyword word, spaces trimmed
  std::string_view keyword;  // without the "!"; empty when the name has none
  // Set when the last word of the name starts with "!" and is set off by a blank but breaks
  // the rule; the word then stays part of the label.
  KeywordProblem problem = KeywordProblem::kNone;
  std::string_view bad_word;  // that word, "!" included
};
NameParts SplitName(std::string_view name);
// The keyword of an engine's name, or none.
std::optional<std::string_view> KeywordOf(std::string_view name);

// Whether `word` (without "!") may be a keyword at all.
KeywordProblem CheckKeyword(std::string_view word);

// Keywords match without regard to case. Only the ASCII letters are folded: full case
// folding needs tables of the whole of Unicode, and keywords are meant to be short and quick
// to type. "!É" and "!é" are two different keywords.
bool SameKeyword(std::string_view a, std::string_view b);
std::string FoldKeyword(std::string_view keyword);

// A `!key` word in typed terms and what is left around it.
struct KeywordWord {
  std::string_view keyword;  // without the "!"
  std::string_view terms;    // the rest of the terms, spaces trimmed
  std::size_t begin = 0;     // the word's offsets in the typed text, "!" included
  std::size_t end = 0;
  bool at_start = false;
};
// The two places a keyword word may stand: first in the (space-trimmed) terms, set off from
// the rest by a blank, and last, set off likewise. Terms of one word give it at both.
struct KeywordWords {
  std::optional<KeywordWord> start;
  std::optional<KeywordWord> end;
};
KeywordWords FindKeywordWords(std::string_view typed);
// The word that counts when nothing is known of the file: the start word, else the end word.
std::optional<KeywordWord> FindKeywordWord(std::string_view typed);

// `new_terms` (spaces trimmed) with the keyword word kept where it stood in `typed`:
// "!w zür" with "zürich" gives "!w zürich", "zür !w" gives "zürich !w". Without a keyword
// word, `new_terms` as given.
std::string ReplaceTermsKeepingKeyword(std::string_view typed, std::string_view new_terms);
std::string ReplaceTermsKeepingKeyword(std::string_view typed, const KeywordWord& word,
                                       std::string_view new_terms);

// An engine line that owns a keyword.
struct KeywordOwner {
  std::string keyword;   // as written, without the "!"
  std::string category;  // its category header, trimmed; empty when no category lists it
  std::string name;      // as the list shows it, keyword included
  std::string label;     // the name without the keyword word
  std::string url_template;
  std::optional<std::string> description;
  std::size_t line = 0;         // from 1
  std::size_t header_line = 0;  // the line above its block; 0 when none
};

// A later engine line whose keyword an earlier line already owns.
struct DuplicateKeyword {
  std::string keyword;  // as written on this line
  std::size_t line = 0;
  std::size_t owner_line = 0;
};

// An engine line whose name ends in a "!" word that is no keyword.
struct BadKeyword {
  std::string word;  // "!" included
  KeywordProblem problem = KeywordProblem::kNone;
  std::size_t line = 0;
};

// Every keyword of a link file, from one reading of its text.
class KeywordTable {
 public:
  explicit KeywordTable(std::string_view text);

  const std::vector<KeywordOwner>& owners() const { return owners_; }  // in file order
  const std::vector<DuplicateKeyword>& duplicates() const { return duplicates_; }
  const std::vector<BadKeyword>& bad_keywords() const { return bad_; }
  // The owner of `keyword` (without "!", any case), or null.
  const KeywordOwner* Find(std::string_view keyword) const;

 private:
  std::vector<KeywordOwner> owners_;
  std::vector<DuplicateKeyword> duplicates_;
  std::vector<BadKeyword> bad_;
  std::unordered_map<std::string, std::size_t> index_;  // folded keyword -> owners_ index
};

// Where typed terms send the search.
struct KeywordResolution {
  // The engine named by a known keyword word: the start word's if it is known, else the end
  // word's. With it, `terms` are the terms without that word.
  std::optional<KeywordOwner> engine;
  std::optional<KeywordWord> word;  // the word that named the engine
  // A keyword word that no engine owns ("important" for "!important"); the terms are then
  // sent unchanged, the word with them.
  std::optional<std::string> unknown;
  std::string terms;
};
// One pass over the file's text, which stops at the first owner of the start word.
KeywordResolution ResolveKeyword(std::string_view text, std::string_view typed);

}  // namespace querlo::links
