/*
 * Checks how the body of a source becomes a list of suggestions. ReadAnswer takes the JSON text
 * itself and either returns a list or an error with no list. ReadFetched stands before it and
 * turns a fetch that was not answered into a message.
 */
#include "suggest/suggest_answer.h"

#include <gtest/gtest.h>

namespace querlo::suggest {
namespace {

using List = std::vector<std::string>;

// A byte order mark and blanks around the JSON are skipped, and an empty string entry is dropped.
// What follows the second element is ignored whatever its type, as the {} in the last row shows.
TEST(SuggestAnswer, ReadsOpenSearchLists) {
  const struct {
    std::string body;
    List suggestions;
  } cases[] = {
      {R"(["zür", ["zürich", "zürichsee"]])", {"zürich", "zürichsee"}},
      {"\xEF\xBB\xBF[\"a\",[\"ab\"]]", {"ab"}},
      {R"(["zür", []])", {}},
      {R"(["a", ["", "ab"], ["desc"], ["https://x.example/"]])", {"ab"}},
      {" [ \"a\" , [ \"a\\u00fc\" ] , {} ] \r\n", {"aü"}},
  };
  for (const auto& c : cases) {
    const SuggestResult result = ReadAnswer(c.body);
    EXPECT_TRUE(result.ok) << c.body << ": " << result.error;
    EXPECT_EQ(result.suggestions, c.suggestions) << c.body;
  }
}

// An entry holding a C0 control, DEL or a C1 control is dropped whole, written raw or escaped;
// the rest keep their order. Characters just past each range stay.
TEST(SuggestAnswer, EntriesWithControlCharactersAreDropped) {
  // Some entries are written as two adjacent literals because a hex escape takes in every hex
  // digit after it: \x9F followed directly by ab would be read as one number.
  const struct {
    const char* name;
    std::string entry;
    bool kept;
  } cases[] = {
      {"NUL", "ab\\u0000cd", false},
      {"line feed", "ab\\ncd", false},
      {"carriage return", "ab\\r", false},
      {"tab", "\\tab", false},
      {"unit separator", "ab\\u001f", false},
      {"DEL", "ab\x7F", false},
      {"DEL escaped", "ab\\u007f", false},
      {"first C1 (PAD)", "ab\xC2\x80", false},
      {"NEL", "a\\u0085b", false},
      {"last C1 (APC)",
       "\xC2\x9F"
       "ab",
       false},
      {"blank", "a b", true},
      {"tilde", "a~", true},
      {"no-break space",
       "a\xC2\xA0"
       "b",
       true},
      {"line separator",
       "a\xE2\x80\xA8"
       "b",
       true},
      {"e acute", "caf\xC3\xA9", true},
  };
  for (const auto& c : cases) {
    // The entry goes in as raw JSON text, so \\n arrives as an escape and \x7F as the byte itself.
    // Its neighbours show that a dropped entry neither fails the answer nor disturbs the order.
    const SuggestResult result = ReadAnswer("[\"a\", [\"one\", \"" + c.entry + "\", \"two\"]]");
    ASSERT_TRUE(result.ok) << c.name << ": " << result.error;
    const List expected = c.kept ? List{"one", c.entry, "two"} : List{"one", "two"};
    EXPECT_EQ(result.suggestions, expected) << c.name;
  }
}

// A number, null or list among the entries fails the whole answer, unlike an empty entry or one
// with controls, which is merely left out.
TEST(SuggestAnswer, AnythingElseIsNoSuggestions) {
  // 60000 brackets stay below 64 KiB (65536 bytes), so this body is about nesting and not about
  // size.
  const std::string too_deep(60000, '[');
  // Well-formed JSON whose one entry already fills the limit; the quotes and brackets around it
  // push the body over.
  const std::string huge = "[\"a\", [\"" + std::string(kMaxAnswerBytes, 'x') + "\"]]";
  for (const std::string& body : {
           std::string(""),
           std::string("<html>busy</html>"),
           std::string(R"(["a", ["ab")"),
           std::string(R"(["a", ["ab"]] trailing)"),
           std::string(R"({"a": ["ab"]})"),
           std::string(R"(["a"])"),
           std::string(R"([1, ["ab"]])"),
           std::string(R"(["a", "ab"])"),
           std::string(R"(["a", ["ab", 2]])"),
           std::string(R"(["a", ["ab", null]])"),
           std::string(R"(["a", [["ab"]]])"),
           std::string("[\"a\", [\"\xC3\"]]"),          // cut short
           std::string("[\"a\", [\"\xED\xA0\x80\"]]"),  // a surrogate
           std::string("[\"a\", [\"\xC0\xAF\"]]"),      // overlong
           std::string("[\"a\", [\"\xFC\"]]"),          // Latin-1, not UTF-8
           too_deep,
           huge,
       }) {
    const SuggestResult result = ReadAnswer(body);
    EXPECT_FALSE(result.ok) << body.substr(0, 40);
    EXPECT_TRUE(result.suggestions.empty()) << body.substr(0, 40);
    EXPECT_FALSE(result.error.empty()) << body.substr(0, 40);
  }
}

TEST(SuggestAnswer, FetchFailuresSayWhy) {
  const struct {
    FetchStatus status;
    int http_status;
    std::string error, says;
  } cases[] = {
      {FetchStatus::HttpError, 500, "", "HTTP status 500"},
      {FetchStatus::TooLarge, 200, "", "64 KiB"},
      {FetchStatus::TimedOut, 0, "", "2 seconds"},
      {FetchStatus::Failed, 0, "Could not connect", "Could not connect"},
  };
  for (const auto& c : cases) {
    FetchResult fetched;
    fetched.status = c.status;
    fetched.http_status = c.http_status;
    fetched.error = c.error;
    fetched.body = R"(["a", ["ab"]])";  // never read unless answered
    const SuggestResult result = ReadFetched(fetched);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(c.says), std::string::npos) << result.error;
  }
}

}  // namespace
}  // namespace querlo::suggest
