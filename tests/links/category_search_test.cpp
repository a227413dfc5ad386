/*
 * Checks the search of a whole category at once, on one link text that the tests share.
 * ResolveKeyword looks for an engine in the typed text, and ChooseCategory picks the category from
 * that engine or else from the state of the shown list, giving either its engines or a text that
 * says why there are none. EnginesBelow reads the engines under a header line, CategoryAddresses
 * fills their templates with the terms, and AsksAboutEmptyTerms decides whether blank terms call
 * for a question first.
 */
#include "links/category_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace querlo::links {
namespace {

// The tables below expect the line numbers on the right, so a line put in the middle shifts them
// all. A blank line ends a category, which leaves Orphan without one, and so does a line without
// |||, which is how Web Extra ends nothing but starts its own block.
constexpr const char* kText =
    "Web\r\n"                                                   // 1
    "Finder !f|||https://find.example/?q=|1|---General\r\n"     // 2
    "Lister|||https://list.example/?k=|1|&n=|2|---Listing\r\n"  // 3
    "\r\n"                                                      // 4
    "Reference\r\n"                                             // 5
    "Wiki !w|||https://wiki.example/?s=|1|---Encyclopedia\r\n"  // 6
    "Dict|||https://dict.example/|1|---Words\r\n"               // 7
    "Blank|||---An engine without a template\r\n"               // 8
    "\r\n"                                                      // 9
    "Orphan !o|||https://orphan.example/?q=|1|\r\n"             // 10
    "Web Extra\r\n"                                             // 11
    "Extra|||https://extra.example/?q=|1|\r\n"                  // 12
    "Extra\r\n"                                                 // 13: its own, not 11 or 12
    "Own|||https://own.example/?q=|1|\r\n"                      // 14
    "Bare\r\n"                                                  // 15
    "\r\n"                                                      // 16
    "Reference\r\n"                                             // 17: the same as 5
    "Book !b|||https://book.example/?q=|1|\r\n";                // 18

// A list that shows categories: item is the text of the selected row and no header line applies,
// hence 0. Row 0 is the home page entry and -1 means that nothing is selected.
ListShown CategoryMode(int selected, const std::string& item) {
  return {true, selected, item, 0};
}

// A list that shows the engines below category_line. Row 0 is the way up, so the default of 1 is
// the first engine. The header line decides the category, whichever row is selected.
ListShown EngineMode(std::size_t category_line, int selected = 1) {
  return {false, selected, "", category_line};
}

// A keyword the text knows goes before the list, even if its engine has no category: "!o x" gives
// a reason and doesn't fall back to the selected Web. Only an unknown keyword such as !zz leaves
// the choice to the list.
TEST(CategorySearch, TheKeywordsCategoryThenTheListsThenTheSelectedOne) {
  struct Case {
    const char* name;
    const char* typed;
    ListShown list;
    std::string category;
    std::vector<std::size_t> lines;  // of the engines, in order
    std::string why_not;
  };
  const Case cases[] = {
      {"keyword", "!w einstein", CategoryMode(1, "Web"), "Reference", {6, 7, 8}, ""},
      {"keyword at the end, any case", "einstein !W", EngineMode(1), "Reference", {6, 7, 8}, ""},
      {"keyword of no category",
       "!o x",
       CategoryMode(1, "Web"),
       "",
       {},
       "No category lists Orphan"},
      {"unknown keyword: the list", "!zz x", EngineMode(5), "Reference", {6, 7, 8}, ""},
      {"engine mode", "x", EngineMode(1), "Web", {2, 3}, ""},
      {"engine mode, way up selected", "x", EngineMode(5, 0), "Reference", {6, 7, 8}, ""},
      {"engine mode of a text held earlier", "x", EngineMode(11), "Web Extra", {12}, ""},
      {"engine mode, header gone", "x", EngineMode(99), "", {}, kPickCategoryText},
      {"category selected", "x", CategoryMode(2, "Reference"), "Reference", {6, 7, 8}, ""},
      // The category's own line, not the earlier lines that hold its text.
      {"category held earlier", "x", CategoryMode(4, "Extra"), "Extra", {14}, ""},
      // A keyword below the second of two same categories: the list opens the first.
      {"keyword of a repeated category", "!b x", EngineMode(1), "Reference", {6, 7, 8}, ""},
      {"empty category", "x", CategoryMode(5, "Bare"), "Bare", {}, "Bare has no engines"},
      {"home page entry", "x", CategoryMode(0, "Querlo Home Page"), "", {}, kPickCategoryText},
      {"nothing selected", "x", CategoryMode(-1, ""), "", {}, kPickCategoryText},
  };
  for (const Case& c : cases) {
    const KeywordResolution keyword = ResolveKeyword(kText, c.typed);
    // The pointer leads into keyword and is null when no engine was found, so keyword has to live
    // through the call.
    const CategoryChoice choice =
        ChooseCategory(kText, keyword.engine ? &*keyword.engine : nullptr, c.list);
    std::vector<std::size_t> lines;
    for (const CategoryEngine& engine : choice.engines) lines.push_back(engine.line);
    EXPECT_EQ(lines, c.lines) << c.name;
    EXPECT_EQ(choice.why_not, c.why_not) << c.name;
    EXPECT_EQ(choice.category, c.category) << c.name;
  }
}

TEST(CategorySearch, EachTemplateIsFilledAsASearchWithItsEngine) {
  struct Case {
    std::size_t header_line;
    const char* terms;
    std::vector<std::string> addresses;
  };
  const Case cases[] = {
      {1, "red wine", {"https://find.example/?q=red+wine", "https://list.example/?k=red+wine&n="}},
      {1, " a, b/c ", {"https://find.example/?q=a%2C+b%2Fc", "https://list.example/?k=a&n=b%2Fc"}},
      {1,
       "NAKED",
       {"https://find.example/?q=I+am+a+butthead", "https://list.example/?k=I+am+a+butthead&n="}},
      {1, "", {"https://find.example/?q=", "https://list.example/?k=&n="}},
      // An engine whose template fills to nothing has nothing to open.
      {5, "cats", {"https://wiki.example/?s=cats", "https://dict.example/cats"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CategoryAddresses(EnginesBelow(kText, c.header_line), c.terms), c.addresses)
        << c.header_line << " " << c.terms;
}

// The question needs both blank terms and an engine with |1|; a category without engines has
// nothing to ask about.
TEST(CategorySearch, TheEmptyTermsQuestionIsOneForTheWholeCategory) {
  const std::vector<CategoryEngine> web = EnginesBelow(kText, 1);
  const std::vector<CategoryEngine> second_only = {{"Two", "https://two.example/|2|", 1}};
  EXPECT_TRUE(AsksAboutEmptyTerms(web, ""));
  EXPECT_TRUE(AsksAboutEmptyTerms(web, "   "));
  EXPECT_FALSE(AsksAboutEmptyTerms(web, "x"));
  EXPECT_FALSE(AsksAboutEmptyTerms(second_only, ""));  // nothing takes the terms in |1|
  EXPECT_FALSE(AsksAboutEmptyTerms({}, ""));
}

TEST(CategorySearch, EnginesBelowAHeaderAreTheBlockUpToTheFirstOtherLine) {
  const std::vector<CategoryEngine> web = EnginesBelow(kText, 1);
  ASSERT_EQ(web.size(), 2u);
  // The name keeps its keyword, while the description after --- is cut from the template.
  EXPECT_EQ(web[0].name, "Finder !f");
  EXPECT_EQ(web[0].url_template, "https://find.example/?q=|1|");
  EXPECT_EQ(web[1].name, "Lister");
  // Lines count from 1, so 0 names no header and gives an empty list, just like a number past the
  // end.
  EXPECT_TRUE(EnginesBelow(kText, 0).empty());
  EXPECT_TRUE(EnginesBelow(kText, 15).empty());  // a blank line below
  EXPECT_TRUE(EnginesBelow(kText, 18).empty());  // the last line
  EXPECT_TRUE(EnginesBelow(kText, 40).empty());  // past the end
}

}  // namespace
}  // namespace querlo::links
