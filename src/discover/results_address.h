// An engine's template from the address of a results page: the user searched on the site,
// copied the address and typed the words they searched for; the words' place becomes |1|.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace querlo::discover {

struct WordsPlace {
  std::string url_template;  // the address with |1| where the words stood
  std::string note;          // where they stood twice, which place was taken; else empty
};

// The words are found as a whole query value or a whole path segment, written with "+", "%20",
// percent-encoded UTF-8 or as typed, in any case; a query value wins over the path, and of two
// values the first. None, with `refusal` for a person, when they stand nowhere (nothing is
// added then) or the address is no web address.
std::optional<WordsPlace> TemplateFromResults(std::string_view address, std::string_view words,
                                              std::string& refusal);

// The text folded for comparing as a person reads it: blanks (spaces, tabs) run together and
// trimmed, letters in one case (ASCII, Latin-1, Greek and Cyrillic capitals).
std::string FoldWords(std::string_view text);

}  // namespace querlo::discover
