/*
 * Puts typed search text and a selected list item through BuildUrl and checks the address it
 * returns and the messages it raises. EngineBar sets up a bar whose links file, held in memory,
 * has one template; Go fills the terms box and builds the address. EncodeTerms and FilterTerms are
 * also called directly, as both change their argument in place.
 */
#include "links/url_builder.h"

#include <gtest/gtest.h>

#include <string>

#include "build_settings.h"
#include "fixture.h"
#include "link_bar.h"

namespace querlo {
namespace {

using testing_bar::Bar;
using testing_bar::Fixture;
using testing_bar::kPath;

constexpr const char* kQuestion =
    "The search box is empty.  Would you like to execute the link without any search terms?";

// A bar in engine mode with one engine whose template is `url_template`, selected.
struct EngineBar : Bar {
  // List item 1 is the engine line below the header, and item 0 the way back up. The template runs
  // to the end of its line, so the bars of its own |1| do not cut it short.
  explicit EngineBar(const std::string& url_template) : Bar("Cat\r\nE|||" + url_template + "\r\n") {
    members.category_line = 1;
    list.items = {"UP TO CATEGORIES", "E"};
    list.selected = 1;
  }
  std::string Go(const std::string& typed) {
    terms.text = typed;
    return BuildUrl(host, terms);
  }
};

TEST(BuildUrl, FillsTheTemplate) {
  struct Case {
    const char* url_template;
    const char* terms;
    const char* url;
  };
  // The places are filled from |3| down to |1|, each once, at its first occurrence. With "x,y,|1|"
  // the template turns into a=|1|&b=|2|&d=|1|, then b becomes y, then a becomes x, and the last
  // |1| stays. Commas split the terms only where the template has a |2|.
  const Case cases[] = {
      {"find?q=|1|", "red wine", "find?q=red+wine"},
      {"find?q=|1|", "a+b/e, d", "find?q=a%2Bb%2Fe%2C+d"},
      {"find?q=|1|", "50% off", "find?q=50%+off"},
      {"find?q=|1|", "&?=#\t\xe9", "find?q=&?=#\t\xe9"},  // nothing else is encoded
      {"f?a=|1|&b=|2|&d=|3|", "x y , u v , z,w", "f?a=x+y+&b=u+v+&d=z%2Cw"},
      {"f?a=|1|&b=|2|&d=|3|", "x,,z", "f?a=x&b=&d=z"},
      {"f?a=|1|&b=|2|", ",b", "f?a=&b=b"},
      {"f?a=|1|&b=|2|", "p, q, r", "f?a=p&b=q"},  // no "|3|": part 3 is dropped
      {"f?a=|1|&d=|3|", "p, q", "f?a=p%2C+q&d=|3|"},
      {"f?a=|1|&b=|1|", "k", "f?a=k&b=|1|"},
      {"f?a=|2|&b=|1|", "one", "f?a=&b=one"},
      {"f?a=|2|", "one", "f?a="},
      {"a=|3|&b=|2|&d=|1|", "x,y,|1|", "a=x&b=y&d=|1|"},
      {"a=|2|3|", "p,q,r", "a=|2r"},  // filling "|3|" broke the "|2|"; "|1|" is absent
      {" find?q=|1| ", "a b", " find?q=a+b "},
      {"find?q=|1|", "  NAKED  ", "find?q=I+am+a+butthead"},
      {"find?q=|1|", "naked truth", "find?q=naked+truth"},
      {"find?q=|1|", "Sexy", "find?q=I+am+a+butthead"},
      {"find?q=|1|", "Essex", "find?q=Essex"},
      {"find?q=|1|&r=|2|", "NAKED", "find?q=I+am+a+butthead&r="},
      {"find?q=|2|", "", "find?q="},
      {"plain", "anything at all", "plain"},
      {"", "x", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.url_template) + " with '" + c.terms + "'");
    EngineBar bar(c.url_template);
    EXPECT_EQ(bar.Go(c.terms), c.url);
    EXPECT_TRUE(bar.ui.messages.empty());
  }
}

// Blanks alone count as no terms: Yes leaves the place empty rather than filled with pluses, and
// No leaves nothing to open.
TEST(BuildUrl, AsksBeforeOpeningWithNoTerms) {
  for (const char* typed : {"", "    "}) {
    for (const MsgAnswer answer : {MsgAnswer::Yes, MsgAnswer::No}) {
      EngineBar bar("find?q=|1|");
      bar.ui.answer = answer;
      EXPECT_EQ(bar.Go(typed), answer == MsgAnswer::Yes ? "find?q=" : "");
      ASSERT_EQ(bar.ui.messages.size(), 1u);
      EXPECT_EQ(bar.ui.messages[0].icon, MsgIcon::Question);
      EXPECT_EQ(bar.ui.messages[0].buttons, MsgButtons::YesNo);
      EXPECT_EQ(bar.ui.messages[0].title, "Querlo");
      EXPECT_EQ(bar.ui.messages[0].text, kQuestion);
    }
  }
}

TEST(BuildUrl, ItemZeroIsTheHomePageWithoutReading) {
  EngineBar bar("find?q=|1|");
  bar.files.files.clear();
  bar.list.selected = 0;
  EXPECT_EQ(bar.Go("anything"), kHomePageAddress);
  EXPECT_EQ(bar.files.reads, 0);
  EXPECT_TRUE(bar.ui.messages.empty());
}

TEST(BuildUrl, NoTemplateGivesNothingToOpen) {
  Bar bar(Fixture("eleven.txt"));
  bar.Open(2);
  bar.list.selected = -1;  // the lookup reads the header line 'World News'
  bar.terms.text = "x";
  EXPECT_EQ(BuildUrl(bar.host, bar.terms), "");
  ASSERT_EQ(bar.ui.messages.size(), 1u);
  EXPECT_EQ(bar.ui.messages[0].text, "Not formatted as a proper link.\r\nWorld News");

  bar.files.files.erase(kPath);
  // A valid item again, so that only the missing file can stop the lookup.
  bar.list.selected = 1;
  EXPECT_EQ(BuildUrl(bar.host, bar.terms), "");
  EXPECT_EQ(bar.ui.messages.back().text, "Database Link File does not exist");
}

TEST(UrlParts, EncodeAndFilterTerms) {
  std::string text = "a, b/c+d  e";
  EncodeTerms(text);
  // A space becomes a plus, so a typed plus must become %2B before that; the other order would
  // turn the space after the comma into %2B too.
  EXPECT_EQ(text, "a%2C+b%2Fc%2Bd++e");
  text.clear();
  EncodeTerms(text);
  EXPECT_EQ(text, "");

  for (const char* word :
       {"sex", "porn", "naked", "nude", "breast", "boob", "ass", "sexy", "centerfolds", "TITS"}) {
    std::string terms = word;
    FilterTerms(terms);
    EXPECT_EQ(terms, "I am a butthead") << word;
  }
  // The whole text must equal a listed word, whatever its case, and this plural is not listed.
  std::string kept = "Breasts";
  FilterTerms(kept);
  EXPECT_EQ(kept, "Breasts");
}

}  // namespace
}  // namespace querlo
