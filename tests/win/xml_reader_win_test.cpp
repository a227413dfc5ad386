/*
 * Feeds XML held in strings through ReadXml, mostly by way of ReadOpenSearch, which takes the
 * parser as an argument, and compares the resulting engine fields or refusal text. Accepted
 * descriptions come first, in UTF-8 and then UTF-16. The refused documents go straight to ReadXml,
 * so their errors are seen without the OpenSearch layer.
 */
#include <gtest/gtest.h>

#include <string>

#include "discover/opensearch.h"
#include "discover/xml_reader.h"

namespace querlo::discover {
namespace {

// Windows' own parser under the same reading as libxml2's on Linux: what an OpenSearch
// description gives, and what it refuses.
TEST(XmlLite, ReadsOpenSearchAndRefusesDtds) {
  const std::string films = R"(<?xml version="1.0" encoding="UTF-8"?>
<OpenSearchDescription xmlns="http://a9.com/-/spec/opensearch/1.1/">
  <ShortName>K&#246;ln &amp; Co</ShortName>
  <Description><![CDATA[Films <all>]]></Description>
  <Url type="text/html" method="post" template="https://films.example/post"/>
  <Url type="text/html" template="https://films.example/find?q={searchTerms}&amp;ie={inputEncoding}"/>
  <Url type="application/x-suggestions+json" template="https://films.example/ac?q={searchTerms}"/>
  <Image width="16" height="16">https://films.example/icon.png</Image>
</OpenSearchDescription>)";
  std::string refusal;
  const auto engine = ReadOpenSearch(films, ReadXml, refusal);
  ASSERT_TRUE(engine) << refusal;
  EXPECT_EQ(engine->name, "K\u00F6ln & Co");
  EXPECT_EQ(engine->description, "Films <all>");
  // The POST address stands first in the document, so this also proves it is passed over for the
  // later one without a method.
  EXPECT_EQ(engine->url_template, "https://films.example/find?q=|1|&ie=UTF-8");
  EXPECT_EQ(engine->suggest_template, "https://films.example/ac?q=|1|");
  EXPECT_EQ(engine->image, "https://films.example/icon.png");

  // UTF-16, as a description may be saved.
  std::string wide = "\xFF\xFE";
  // Every character here is ASCII, so a zero byte after each makes valid little-endian UTF-16,
  // matching the FF FE mark.
  for (const char c : std::string("<OpenSearchDescription><Url type=\"text/html\" "
                                  "template=\"https://w.example/?q={searchTerms}\"/>"
                                  "</OpenSearchDescription>")) {
    wide += c;
    wide += '\0';
  }
  const auto utf16 = ReadOpenSearch(wide, ReadXml, refusal);
  // On failure the refusal takes the template's place, so the mismatch prints the reason.
  EXPECT_EQ(utf16 ? utf16->url_template : refusal, "https://w.example/?q=|1|");

  const std::pair<std::string, const char*> refused[] = {
      {"<OpenSearchDescription><ShortName>x</OpenSearchDescription>", "no well-formed XML"},
      {"<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
       "\"&a;&a;&a;&a;&a;&a;&a;&a;\">]><OpenSearchDescription><ShortName>&b;</ShortName>"
       "</OpenSearchDescription>",
       "declares a document type"},
  };
  // The second document is well-formed; its entity b would expand to 8 × 10 = 80 letters.
  for (const auto& [bytes, says] : refused) {
    std::vector<XmlElement> elements;
    std::string error;
    EXPECT_FALSE(ReadXml(bytes, elements, error)) << bytes;
    // A refusal must leave no partly read elements behind.
    EXPECT_TRUE(elements.empty());
    EXPECT_NE(error.find(says), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace querlo::discover
