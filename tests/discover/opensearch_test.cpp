/*
 * Checks the steps that lead from a site's page to a search template: reading an OpenSearch
 * description, finding the link to it in the page's HTML, and resolving that link against the
 * page's address. Each test runs a table of inputs through one of these functions, with an empty
 * expected value standing for "none" or "refused". The description test passes the real ReadXml,
 * so malformed and hostile documents go through the same parser as good ones.
 */
#include "discover/opensearch.h"

#include <gtest/gtest.h>

#include "discover/page_links.h"
#include "discover/web_address.h"
#include "discover/xml_reader.h"

namespace querlo::discover {
namespace {

// Wraps the given Url elements in an otherwise valid description. `head` goes in front of the XML
// declaration, where the document type case puts its DOCTYPE. The name holds an escaped ampersand
// and the description a line break, so the test sees how each comes out.
std::string Description(const std::string& urls, const std::string& head = "") {
  return head + R"(<?xml version="1.0" encoding="UTF-8"?>
<OpenSearchDescription xmlns="http://a9.com/-/spec/opensearch/1.1/"
    xmlns:moz="http://www.mozilla.org/2006/browser/search/">
  <ShortName>Films &amp; Series</ShortName>
  <Description>Every
    film</Description>
  <Image width="16" height="16">https://films.example/favicon.png</Image>
)" + urls +
         "\n</OpenSearchDescription>\n";
}

TEST(OpenSearch, TakesTheGetTemplateAndRefusesWhatCannotBeFilled) {
  struct Case {
    const char* note;
    std::string bytes;
    const char* url_template;  // empty: refused
    const char* says;          // the suggestion template, or in the refusal
  };
  const std::string suggestions =
      R"(<Url type="application/x-suggestions+json" template="https://films.example/ac?q={searchTerms}"/>)";
  // A trailing question mark makes a parameter optional: {startPage?} and {moz:date?} become
  // empty, giving "&p=&x=". {count} has no question mark and no value to offer, so the whole
  // template is refused. The oversized input is one byte over the limit and holds only blanks, so
  // the refusal must be about its size and not its XML.
  const Case cases[] = {
      {"parameters filled and dropped",
       Description(
           R"(<Url type="text/html" method="get" template="https://films.example/find?q={searchTerms}&amp;ie={inputEncoding}&amp;oe={outputEncoding}&amp;p={startPage?}&amp;x={moz:date?}"/>)" +
           suggestions),
       "https://films.example/find?q=|1|&ie=UTF-8&oe=UTF-8&p=&x=",
       "https://films.example/ac?q=|1|"},
      {"the GET one of two",
       Description(R"(<Url type="text/html" method="POST" template="https://films.example/post"/>
        <Url type="text/html" template="https://films.example/get?q={searchTerms}"/>)"),
       "https://films.example/get?q=|1|", ""},
      {"POST only",
       Description(
           R"(<Url type="text/html" method="post" template="https://films.example/p?q={searchTerms}"/>)"),
       "", "only by POST"},
      {"another parameter",
       Description(
           R"(<Url type="text/html" template="https://films.example/?q={searchTerms}&amp;n={count}"/>)"),
       "", "needs {count}"},
      {"no place for the words",
       Description(R"(<Url type="text/html" template="https://films.example/all"/>)"), "",
       "no place for the words"},
      {"malformed", "<OpenSearchDescription><ShortName>x</OpenSearchDescription>", "",
       "no well-formed XML"},
      {"an entity bomb",
       Description(R"(<Url type="text/html" template="https://films.example/?q={searchTerms}"/>)",
                   "<!DOCTYPE lolz [<!ENTITY lol \"lol\"><!ENTITY lol2 "
                   "\"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">]>\n") +
           "<!-- &lol2; -->",
       "", "declares a document type"},
      {"another document", "<rss><channel/></rss>", "", "no OpenSearch description"},
      {"over the limit", std::string(kMostDescriptionBytes + 1, ' '), "", "larger than 256 KB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    std::string refusal;
    const auto engine = ReadOpenSearch(c.bytes, ReadXml, refusal);
    // A refused description compares as an empty template, so this one line checks both whether an
    // engine came back and what its template is.
    EXPECT_EQ(engine ? engine->url_template : "", c.url_template) << refusal;
    if (engine) {
      // The parser has turned "&amp;" into a plain ampersand.
      EXPECT_EQ(engine->name, "Films & Series");
      EXPECT_EQ(engine->description, "Every\n    film");  // made one line by the proposal
      EXPECT_EQ(engine->image, "https://films.example/favicon.png");
      EXPECT_EQ(engine->suggest_template, c.says);
    } else {
      EXPECT_NE(refusal.find(c.says), std::string::npos) << refusal;
    }
  }
}

TEST(OpenSearch, FindsTheLinkOfAPage) {
  struct Case {
    const char* html;
    const char* href;  // empty: none
  };
  // Tag names, attribute names and values match in any case; values may stand in double quotes,
  // single quotes or none; and rel may list several words. "linker" must not pass for "link", a
  // blank href counts as no link, and the unfinished "<link" must end the search without a result.
  const Case cases[] = {
      {R"(<head><link rel="search" type="application/opensearchdescription+xml" href="/os.xml" title="x"></head>)",
       "/os.xml"},
      {R"(<LINK TYPE='Application/OpenSearchDescription+XML' REL='Search Alternate' HREF='os.xml?a=1&amp;b=2'/>)",
       "os.xml?a=1&b=2"},
      {R"(<link rel=search type=application/opensearchdescription+xml href=//cdn.example/os.xml>)",
       "//cdn.example/os.xml"},
      {R"(<link rel="stylesheet" href="a.css"><link rel="search" type="text/html" href="b">)", ""},
      {R"(<linker rel="search" type="application/opensearchdescription+xml" href="x">)", ""},
      {R"(<link rel="search" type="application/opensearchdescription+xml" href="  ">)", ""},
      {"<link", ""},
  };
  // A missing link compares as the empty string, which the cases use for "none".
  for (const Case& c : cases) EXPECT_EQ(FindSearchLink(c.html).value_or(""), c.href) << c.html;
}

// RFC 3986, section 5.4, and what a site's page may hold.
TEST(OpenSearch, ResolvesALinkAgainstItsPage) {
  // The last segment, "d;p", and the query "q" give way to a relative path, so "g" lands in
  // "/b/c/".
  const std::string base = "http://a/b/c/d;p?q";
  // "../g" drops "d;p" and then "c", which leaves "/b/g". "../../../g" climbs further than the
  // path is deep and stops at the root. "?y" keeps the path and changes only the query, while an
  // empty reference keeps the query too.
  const std::pair<const char*, const char*> cases[] = {
      {"g", "http://a/b/c/g"},
      {"./g", "http://a/b/c/g"},
      {"g/", "http://a/b/c/g/"},
      {"/g", "http://a/g"},
      {"//g", "http://g"},
      {"?y", "http://a/b/c/d;p?y"},
      {"g?y#s", "http://a/b/c/g?y#s"},
      {"", "http://a/b/c/d;p?q"},
      {"../g", "http://a/b/g"},
      {"../../../g", "http://a/g"},
      {"g/../h", "http://a/b/c/h"},
      {"https://other/os.xml", "https://other/os.xml"},
  };
  for (const auto& [reference, resolved] : cases)
    EXPECT_EQ(ResolveAddress(base, reference), resolved) << reference;
  // Blanks around the address are dropped, and a bare host gets https and a closing slash.
  EXPECT_EQ(SiteAddress(" imdb.com ").value_or(""), "https://imdb.com/");
  // A scheme and a port that were typed stay as they are.
  EXPECT_EQ(SiteAddress("http://127.0.0.1:8080").value_or(""), "http://127.0.0.1:8080/");
  // Another scheme is refused and not rewritten to https.
  EXPECT_FALSE(SiteAddress("ftp://example.com/"));
  EXPECT_FALSE(SiteAddress(""));
}

}  // namespace
}  // namespace querlo::discover
