/*
 * Checks how the address of a results page becomes a template: the words that were searched for
 * are found in the address and replaced by |1|. One table covers the ways browsers write the
 * words, the choice between several places where they stand, and the refusals.
 */
#include "discover/results_address.h"

#include <gtest/gtest.h>

namespace querlo::discover {
namespace {

TEST(ResultsAddress, PutsThePlaceholderWhereTheWordsStood) {
  struct Case {
    const char* address;
    const char* words;
    const char* url_template;  // empty: refused
    const char* says;          // in the note, or in the refusal
  };
  // Plus signs, %20 and typed blanks all count as a blank, runs of blanks count as one, and case
  // is ignored beyond ASCII too. In the "oq" case the first of two equal query values is taken and
  // the note names the other. "blade runner" does not match "blade+runner+2049", because a query
  // value has to match as a whole.
  const Case cases[] = {
      {"https://www.imdb.com/find?q=blade+runner", "blade runner",
       "https://www.imdb.com/find?q=|1|", ""},
      {"https://www.imdb.com/find?q=blade%20runner", "blade runner",
       "https://www.imdb.com/find?q=|1|", ""},
      {"https://www.imdb.com/find?q=Blade%20Runner&ref=x", "blade runner",
       "https://www.imdb.com/find?q=|1|&ref=x", ""},
      {"https://example.com/search/blade%20runner/", "Blade  Runner",
       "https://example.com/search/|1|/", ""},
      {"https://de.example/suche?text=m%C3%BCnchen&lang=de", "M\u00DCnchen",
       "https://de.example/suche?text=|1|&lang=de", ""},
      // As typed, blanks and all, as some browsers copy it.
      {"https://de.example/suche?text=k\u00F6ln dom#top", "K\u00D6LN DOM",
       "https://de.example/suche?text=|1|#top", ""},
      // A query value wins over the path, and says so.
      {"https://example.com/search/blade+runner?q=blade+runner", "blade runner",
       "https://example.com/search/blade+runner?q=|1|",
       "Querlo took the query's \u201Cq=\u201D, not the path's"},
      {"https://example.com/s?oq=fish&q=fish", "fish", "https://example.com/s?oq=|1|&q=fish",
       "not the query's \u201Cq=\u201D"},
      {"https://example.com/s?q=blade+runner+2049", "blade runner", "",
       "stand nowhere in this address, so nothing was added"},
      {"https://example.com/s?q=x", "", "", "Type the words you searched for"},
      {"mailto:someone@example.com?subject=fish", "fish", "", "This is no web address"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    std::string refusal;
    const auto place = TemplateFromResults(c.address, c.words, refusal);
    EXPECT_EQ(place ? place->url_template : "", c.url_template);
    // On success the remark is in the note, otherwise in the refusal, so one search serves both.
    const std::string said = place ? place->note : refusal;
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
    // Searching for an empty string succeeds in any text, so a place that should come without a
    // remark needs this check of its own.
    if (place && !*c.says) {
      EXPECT_EQ(place->note, "");
    }
  }
}

}  // namespace
}  // namespace querlo::discover
