/*
 * Feeds JSON text straight to ReadShortcutList and checks the SourceEntries that come back:
 * entries with an empty refusal for a usable list, or a refusal text and no entries for the rest.
 * Inside a usable list an item that can't be taken is counted under its reason in skipped and
 * doesn't refuse its neighbours.
 */
#include "import/shortcut_list.h"

#include <gtest/gtest.h>

#include <string>

namespace querlo::import {
namespace {

// Both public forms: the second has `ts` and a relative address, the first `r`.
constexpr const char* kDuckForm =
    R"([{"c":"Tech","d":"github.com","r":12,"s":"GitHub","sc":"Programming","t":"gh",)"
    R"("u":"https://github.com/search?q={{{s}}}&t={{{s}}}"},)"
    R"({"c":"Shopping","d":"www.amazon.com","s":"Amazon","t":"a","u":"https://www.amazon.com/s?k={{{s}}}"}])";
// The text starts with a UTF-8 byte order mark, which the reader has to pass over before parsing.
// Two of the five items are usable.
constexpr const char* kKagiForm =
    "\xEF\xBB\xBF"
    R"([{"s":"Kagi Images","d":"kagi.com","t":"i","ts":["img","image"],"u":"/images?q={{{s}}}",)"
    R"("c":"Multimedia","sc":"Images","fmt":["open_base_path"]},)"
    R"({"s":"","d":"docs.rs","t":"rs","u":"https://docs.rs/releases/search?query={{{s}}}"},)"
    R"({"s":"No address","t":"na"}, 7, "stray"])";

TEST(ShortcutList, ReadsBothPublicForms) {
  const SourceEntries duck = ReadShortcutList(kDuckForm);
  ASSERT_EQ(duck.refusal, "");
  ASSERT_EQ(duck.entries.size(), 2u);
  EXPECT_EQ(duck.entries[0].name, "GitHub");
  EXPECT_EQ(duck.entries[0].keyword, "gh");
  EXPECT_EQ(duck.entries[0].url_template, "https://github.com/search?q=|1|&t=|1|");
  EXPECT_EQ(duck.entries[0].category, "Tech");
  EXPECT_EQ(duck.entries[0].description, "github.com");
  EXPECT_EQ(duck.entries[1].keyword, "a");

  const SourceEntries kagi = ReadShortcutList(kKagiForm);
  ASSERT_EQ(kagi.refusal, "");
  ASSERT_EQ(kagi.entries.size(), 2u);
  EXPECT_EQ(kagi.entries[0].keyword, "i");  // the further triggers are not taken
  EXPECT_EQ(kagi.entries[0].url_template, "/images?q=|1|");
  EXPECT_EQ(kagi.entries[1].name, "docs.rs");  // no site name: the domain
  EXPECT_EQ(kagi.entries[1].category, "");
  EXPECT_EQ(kagi.skipped.Of(Skip::kNoPlaceholder), 1u);
  EXPECT_EQ(kagi.skipped.Of(Skip::kUnreadable), 2u);
}

TEST(ShortcutList, RefusesWhatIsNoListOfShortcuts) {
  struct Case {
    std::string json;
    std::string refusal;
  };
  // Ten arrays in an object in the list make twelve levels of valid JSON, so only the depth can
  // cause the refusal.
  const std::string deep = "[{\"x\":" + std::string(10, '[') + std::string(10, ']') + "}]";
  std::string many = "[";
  // Counting from 0 through kMostShortcuts gives one item more than the limit.
  for (std::size_t i = 0; i <= kMostShortcuts; ++i) many += i == 0 ? "{}" : ",{}";
  many += "]";
  const Case cases[] = {
      {"", "The file is not valid JSON."},
      {R"([{"s":"a",)", "The file is not valid JSON."},
      {R"({"s":"a"})", "The file is not a list of search shortcuts."},
      {R"("text")", "The file is not a list of search shortcuts."},
      {deep, "The file nests deeper than a list of shortcuts."},
      {many, "The file holds more than 100000 shortcuts."},
  };
  for (const Case& c : cases) {
    const SourceEntries read = ReadShortcutList(c.json);
    // The label is cut to 40 characters because the overlong list would flood the output.
    EXPECT_EQ(read.refusal, c.refusal) << c.json.substr(0, 40);
    EXPECT_TRUE(read.entries.empty());
  }
}

}  // namespace
}  // namespace querlo::import
