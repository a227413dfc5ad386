/*
 * Checks how the address template of an engine is matched to the address of its suggestion source.
 * SuggestTable joins the user's entries with built-in lines, and AddressFor picks one by prefix.
 * ReadSuggestText makes entries from the text of a suggest file, CheckSuggestText reports its
 * faults by line, and LoadSuggestTable goes from a path to a finished table.
 */
#include "suggest/suggest_table.h"

#include <gtest/gtest.h>

#include "fakes.h"

namespace querlo::suggest {
namespace {

std::string Address(const SuggestTable& table, const std::string& url_template) {
  return table.AddressFor(url_template).value_or("(none)");
}

TEST(SuggestTable, LongestPrefixWinsAndTheUserComesFirstOnATie) {
  const SuggestTable table({
      {"https://a.example/", "U1|1|"},
      {"https://a.example/deep/", "U2|1|"},
      {"https://www.google.com/search?", "UG|1|"},  // the same prefix as a built-in line
      {"https://a.example/deep/", "later|1|"},      // a tie with an earlier user line
      {"https://a.example/off/", ""},               // no suggestions for these engines
  });
  const struct {
    std::string url_template, address;
  } cases[] = {
      {"https://a.example/?q=|1|", "U1|1|"},
      {"https://a.example/deep/x?q=|1|", "U2|1|"},
      {"https://a.example/off/?q=|1|", "(none)"},
      {"https://www.google.com/search?q=|1|", "UG|1|"},
      {"https://www.bing.com/search?q=|1|", "https://api.bing.com/osjson.aspx?query=|1|"},
      {"https://b.example/?q=|1|", "(none)"},
      {"HTTPS://A.EXAMPLE/?q=|1|", "(none)"},  // prefixes are compared byte for byte
  };
  for (const auto& c : cases)
    EXPECT_EQ(Address(table, c.url_template), c.address) << c.url_template;
}

TEST(SuggestTable, ABuiltInMoreSpecificPrefixBeatsAShorterUserOne) {
  // Length is compared before origin: a user line wins over built-in lines that are no longer than
  // itself. The empty prefix has length 0, so it is the last resort.
  const SuggestTable table(std::vector<SuggestEntry>{{"https://duckduckgo.com/", "mine|1|"}});
  EXPECT_EQ(Address(table, "https://duckduckgo.com/?q=|1|"), "mine|1|");
  // The built-in line for site-limited searches is longer, so it still turns them off.
  EXPECT_EQ(Address(table, "https://duckduckgo.com/?q=site%3Aen.cppreference.com+|1|"), "(none)");
  // An empty prefix reaches every engine that nothing longer claims.
  const SuggestTable fallback(std::vector<SuggestEntry>{{"", "fallback|1|"}});
  EXPECT_EQ(Address(fallback, "https://b.example/?q=|1|"), "fallback|1|");
  EXPECT_EQ(Address(fallback, "https://en.wikipedia.org/wiki/Special:Search?search=|1|"),
            "https://en.wikipedia.org/w/api.php?action=opensearch&format=json&search=|1|");
}

TEST(SuggestTable, TheShippedEnginesThatAnswerHaveAnAddress) {
  const SuggestTable table;
  for (const char* url_template : {
           "https://www.google.com/search?q=|1|",
           "https://www.google.com/search?tbm=isch&q=|1|",
           "https://www.google.com/maps/search/|1|",
           "https://news.google.com/search?q=|1|",
           "https://www.bing.com/news/search?q=|1|",
           "https://duckduckgo.com/?q=|1|",
           "https://en.wikipedia.org/wiki/Special:Search?search=|1|",
           "https://www.youtube.com/results?search_query=|1|",
           "https://www.amazon.com/s?k=|1|",
           "https://www.ebay.com/sch/i.html?_nkw=|1|",
       }) {
    const auto address = table.AddressFor(url_template);
    ASSERT_TRUE(address) << url_template;
    // Searching backwards from position 0 can only match at the start, so this tests for a leading
    // https. The placeholder checked next is where the terms go.
    EXPECT_EQ(address->rfind("https://", 0), 0u) << *address;
    EXPECT_NE(address->find("|1|"), std::string::npos) << *address;
  }
  // Directions takes two values: suggestions for the pair would make no sense.
  EXPECT_FALSE(
      table.AddressFor("https://www.google.com/maps/dir/?api=1&origin=|1|&destination=|2|"));
  EXPECT_FALSE(table.AddressFor("https://stackoverflow.com/search?q=|1|"));
}

TEST(SuggestText, ReadsLinesOfEveryEndingAndSkipsTheRest) {
  const std::string text =
      "\xEF\xBB\xBF# my sources\r\n"
      "  https://a.example/ ||| https://s.example/?q=|1|\t\r\n"
      "\r\n"
      "no separator here\n"
      "   # indented comment\n"
      "https://b.example/|||\r"
      "https://c.example/|||https://t.example/?a=|||&q=|1|";
  const std::vector<SuggestEntry> entries = ReadSuggestText(text);
  // Seven lines give three entries: two comments, a blank line and the line without a separator
  // are skipped. CRLF, LF, a lone CR and the end of the text each close a line, and the byte order
  // mark does not hide the first #.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].prefix, "https://a.example/");
  EXPECT_EQ(entries[0].address, "https://s.example/?q=|1|");
  EXPECT_EQ(entries[1].prefix, "https://b.example/");
  // An empty address is kept as an entry, since it is how a user turns suggestions off for a
  // prefix.
  EXPECT_EQ(entries[1].address, "");
  EXPECT_EQ(entries[2].address, "https://t.example/?a=|||&q=|1|");  // the first ||| splits
}

TEST(SuggestText, CheckReportsEachFaultWithItsLineNumber) {
  const std::string text =
      "# comment\r\n"
      "https://a.example/|||https://s.example/?q=|1|\r\n"
      "\r\n"
      "https://a.example/ https://s.example/?q=|1|\r\n"
      "https://b.example/|||ftp://s.example/?q=|1|\n"
      "https://c.example/|||https://s.example/?q=\r"
      "https://d.example/|||\r\n"
      "https://e.example/|||HTTP://s.example/?q=|1|\r\n";
  const std::vector<SuggestFinding> findings = CheckSuggestText(text);
  ASSERT_EQ(findings.size(), 3u);
  EXPECT_EQ(findings[0].line, 4);
  EXPECT_EQ(findings[0].kind, "no-separator");
  EXPECT_EQ(findings[1].line, 5);
  EXPECT_EQ(findings[1].kind, "not-http");
  EXPECT_EQ(findings[2].line, 6);
  EXPECT_EQ(findings[2].kind, "no-placeholder");
  EXPECT_TRUE(CheckSuggestText(std::string(3000, '#') + "\n\n").empty());
}

TEST(SuggestText, LoadFallsBackToTheBuiltInTable) {
  fakes::FakeFiles files;
  files.files["Suggest.txt"] = "https://www.bing.com/|||https://mine.example/?q=|1|\r\n";
  // The first line would be a working override, but the padding takes the file over the limit. A
  // file that is too large is refused whole, not read up to the limit, so Bing keeps its built-in
  // address just as with a missing file.
  files.files["Huge.txt"] = "https://www.bing.com/|||https://mine.example/?q=|1|\r\n" +
                            std::string(kMaxSuggestFileBytes, '#');
  EXPECT_EQ(Address(LoadSuggestTable(files, "Suggest.txt"), "https://www.bing.com/?q=|1|"),
            "https://mine.example/?q=|1|");
  for (const char* path : {"Missing.txt", "Huge.txt"})
    EXPECT_EQ(Address(LoadSuggestTable(files, path), "https://www.bing.com/?q=|1|"),
              "https://api.bing.com/osjson.aspx?query=|1|")
        << path;
}

}  // namespace
}  // namespace querlo::suggest
