#include "links/url_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
  const Case cases[] = {
      {"find?q=|1|", "red wine", "find?q=red+wine"},
      {"find?q=|1|", "a+b/e, d", "find?q=a%2Bb%2Fe%2C+d"},
      {"find?q=|1|", "50% off", "find?q=50%25+off"},
      {"find?q=|1|", "&?=#\t\xe9", "find?q=%26%3F=%23\t\xe9"},  // "=", tabs, beyond ASCII pass
      {"find?q=|1|", "50%2F50", "find?q=50%252F50"},            // typed escapes stay typed
      // By where the placeholder stands: a blank is "+" only in the query.
      {"https://e.example/?q=|1|", "C# tutorial", "https://e.example/?q=C%23+tutorial"},
      {"https://e.example/wiki/|1|", "C# tutorial", "https://e.example/wiki/C%23%20tutorial"},
      {"https://e.example/?q=|1|", "AT&T", "https://e.example/?q=AT%26T"},
      {"https://e.example/wiki/|1|", "AT&T", "https://e.example/wiki/AT%26T"},
      {"https://e.example/?q=|1|", "100% cotton", "https://e.example/?q=100%25+cotton"},
      {"https://e.example/wiki/|1|", "100% cotton", "https://e.example/wiki/100%25%20cotton"},
      {"https://e.example/?q=|1|", "ice cream", "https://e.example/?q=ice+cream"},
      {"https://e.example/wiki/|1|", "ice cream", "https://e.example/wiki/ice%20cream"},
      {"https://e.example/#/s/|1|", "a b?", "https://e.example/#/s/a%20b%3F"},
      {"mailto:|1|", "a b", "mailto:a%20b"},  // no "://": no authority, the path
      {"find#|1|?x", "a b", "find#a%20b?x"},  // "?" after "#" is the fragment's
      // The authority keeps the old table.
      {"https://|1|.wikipedia.org/wiki/|2|", "de, Zürich & Co",
       "https://de.wikipedia.org/wiki/Zürich%20%26%20Co"},
      {"HTTPS://|1|.example/", "a b,c#d%", "HTTPS://a+b%2Cc#d%.example/"},
      {"https://x.example:|1|/", "8 0", "https://x.example:8+0/"},
      // Every placeholder filled, each once, in one pass.
      {"https://e.example/|1|?q=|1|", "ice cream", "https://e.example/ice%20cream?q=ice+cream"},
      {"f?a=|1|&b=|1|", "k", "f?a=k&b=k"},
      {"f?a=|1|&b=|2|&d=|3|", "x y , u v , z,w", "f?a=x+y+&b=u+v+&d=z%2Cw"},
      {"f?a=|1|&b=|2|&d=|3|", "x,,z", "f?a=x&b=&d=z"},
      {"f?a=|1|&b=|2|", ",b", "f?a=&b=b"},
      {"f?a=|1|&b=|2|", "p, q, r", "f?a=p&b=q"},  // no "|3|": part 3 is dropped
      {"f?a=|1|&d=|3|", "p, q", "f?a=p%2C+q&d=|3|"},
      {"f?a=|2|&b=|1|", "one", "f?a=&b=one"},
      {"f?a=|2|", "one", "f?a="},
      {"a=|3|&b=|2|&d=|1|", "x,y,|1|", "a=|1|&b=y&d=x"},  // a typed "|1|" is no placeholder
      {"a=|2|3|", "p,q,r", "a=q3|"},                      // "|2|" ends where "|3|" would begin
      {"a=|1|2|", "p,q", "a=p%2Cq2|"},                    // so no "|2|": no split
      {" find?q=|1| ", "a b", " find?q=a+b "},
      {"find?q=|1|", "  NAKED  ", "find?q=I+am+a+butthead"},
      {"find?q=|1|", "naked truth", "find?q=naked+truth"},
      {"find?q=|1|", "Sexy", "find?q=I+am+a+butthead"},
      {"find?q=|1|", "Essex", "find?q=Essex"},
      {"find?q=|1|&r=|2|", "NAKED", "find?q=I+am+a+butthead&r="},
      {"https://e.example/wiki/|1|", "nude", "https://e.example/wiki/I%20am%20a%20butthead"},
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

// How a web server reads an address back.
std::string PercentDecoded(std::string_view text) {
  std::string decoded;
  const auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) && hex(text[i + 2])) {
      decoded += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

std::vector<std::string> Split(std::string_view text, char at) {
  std::vector<std::string> pieces;
  for (std::size_t begin = 0;;) {
    const std::size_t end = text.find(at, begin);
    pieces.emplace_back(text.substr(begin, end - begin));
    if (end == std::string_view::npos) return pieces;
    begin = end + 1;
  }
}

using Fields = std::vector<std::pair<std::string, std::string>>;

// application/x-www-form-urlencoded: fields at "&", each name and value at its first "=", "+"
// a blank, then the escapes.
Fields FormData(std::string_view text) {
  Fields fields;
  if (text.empty()) return fields;
  for (std::string field : Split(text, '&')) {
    std::replace(field.begin(), field.end(), '+', ' ');
    const std::size_t equals = field.find('=');
    fields.emplace_back(
        PercentDecoded(field.substr(0, equals)),
        equals == std::string::npos ? "" : PercentDecoded(field.substr(equals + 1)));
  }
  return fields;
}

// The path's segments, each decoded: a "/" typed must stay inside its segment.
std::vector<std::string> PathSegments(std::string_view path) {
  std::vector<std::string> segments = Split(path, '/');
  for (std::string& segment : segments) segment = PercentDecoded(segment);
  return segments;
}

struct ReadBack {
  std::vector<std::string> path;
  Fields query, fragment;
};

ReadBack Read(std::string_view address) {
  ReadBack read;
  const std::size_t hash = address.find('#');
  if (hash != std::string_view::npos) read.fragment = FormData(address.substr(hash + 1));
  address = address.substr(0, hash);
  const std::size_t question = address.find('?');
  if (question != std::string_view::npos) read.query = FormData(address.substr(question + 1));
  address = address.substr(0, question);
  const std::size_t authority = address.find("://") + 3;
  read.path = PathSegments(address.substr(address.find('/', authority)));
  return read;
}

std::string Put(std::string text, const std::string& terms) {
  const std::size_t at = text.find("{}");
  return at == std::string::npos ? text : text.replace(at, 2, terms);
}

// Each placement with terms holding what changes an address's meaning: the engine must read
// back exactly what was typed.
TEST(BuildUrl, TheEngineReadsTheTermsAsTyped) {
  struct Case {
    const char* name;
    const char* url_template;
    ReadBack read;  // "{}" stands for the terms
  };
  const Case cases[] = {
      {"a query value", "https://e.example/find?q=|1|", {{"", "find"}, {{"q", "{}"}}, {}}},
      {"a value beside fixed text",
       "https://e.example/find?lang=en&q=site%3Ax.org+|1|+now&n=10",
       {{"", "find"}, {{"lang", "en"}, {"q", "site:x.org {} now"}, {"n", "10"}}, {}}},
      {"a path segment", "https://e.example/wiki/|1|/talk", {{"", "wiki", "{}", "talk"}, {}, {}}},
      {"a path segment beside fixed text",
       "https://e.example/w/Main_|1|.html",
       {{"", "w", "Main_{}.html"}, {}, {}}},
      {"a fragment",
       "https://e.example/app#q=|1|&x=1",
       {{"", "app"}, {}, {{"q", "{}"}, {"x", "1"}}}},
      {"two parts",
       "https://e.example/s/|1|?q=|1|#t=|1|",
       {{"", "s", "{}"}, {{"q", "{}"}}, {{"t", "{}"}}}},
  };
  const char* const typed[] = {
      "C# tutorial",        "AT&T stock",  "100% cotton",        "50%2F50",
      "what? why?",         "a+b=c",       "1/2, 3/4",           "ice  cream",
      "Zürich Ελλάδα 東京", "|1| and |2|", "C# & 100%?+/,|3| é",
  };
  for (const Case& c : cases) {
    for (const std::string terms : typed) {
      SCOPED_TRACE(std::string(c.name) + " with '" + terms + "'");
      EngineBar bar(c.url_template);
      const std::string address = bar.Go(terms);
      const ReadBack read = Read(address);
      std::vector<std::string> path;
      for (const std::string& segment : c.read.path) path.push_back(Put(segment, terms));
      EXPECT_EQ(read.path, path) << address;
      for (const auto& [fields, want] :
           {std::pair{&read.query, &c.read.query}, std::pair{&read.fragment, &c.read.fragment}}) {
        Fields expected;
        for (const auto& [name, value] : *want) expected.emplace_back(name, Put(value, terms));
        EXPECT_EQ(*fields, expected) << address;
      }
    }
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
  const struct {
    UrlPart part;
    const char* encoded;
  } parts[] = {
      {UrlPart::Authority, "a%2C+b%2Fc%2Bd++e%&#?"},
      {UrlPart::Path, "a%2C%20b%2Fc%2Bd%20%20e%25%26%23%3F"},
      {UrlPart::Query, "a%2C+b%2Fc%2Bd++e%25%26%23%3F"},
      {UrlPart::Fragment, "a%2C%20b%2Fc%2Bd%20%20e%25%26%23%3F"},
  };
  for (const auto& p : parts) {
    std::string text = "a, b/c+d  e%&#?";
    EncodeTerms(text, p.part);
    EXPECT_EQ(text, p.encoded);
  }
  std::string empty;
  EncodeTerms(empty, UrlPart::Path);
  EXPECT_EQ(empty, "");

  // A search for exactly one of these, in any case, sends the phrase instead.
  for (const char* word :
       {"sex", "porn", "naked", "nude", "breast", "boob", "ass", "sexy", "centerfolds", "TITS"}) {
    std::string terms = word;
    FilterTerms(terms);
    EXPECT_EQ(terms, "I am a butthead") << word;
  }
  std::string kept = "Breasts";
  FilterTerms(kept);
  EXPECT_EQ(kept, "Breasts");
}

}  // namespace
}  // namespace querlo
