/*
 * Feeds link file texts to CheckLinkText and compares what it reports with the expected line
 * numbers and kinds. The table and the data file test go through a helper that turns findings into
 * short strings in the order reported, so a missing, extra or reordered finding fails alike. Two
 * further tests read the messages themselves, because there the wording must name another line or
 * give the exact reason.
 */
#include "links/link_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"

namespace querlo::links {
namespace {

std::string Repeat(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

using Lines = std::vector<std::string>;

Lines Found(const std::string& bytes) {
  Lines found;
  for (const Finding& f : CheckLinkText(bytes)) {
    found.push_back(std::to_string(f.line) + ": " + f.kind);
    EXPECT_FALSE(f.message.empty());
  }
  return found;
}

// Ends in CR LF and has no keyword, so after a finished line it adds exactly one line, and
// repeating it raises no duplicate-keyword.
const std::string kGood = "A|||https://a.example/?q=|1|---a\r\n";

// One small file for each kind; the good engine line above keeps the others quiet.
TEST(CheckLinkText, FindsEachTrap) {
  // Limits are tested from both sides. The text before the long description has 31 characters, so
  // 32767 - 31 letters make a line of exactly 32,767, which passes, while 32,767 letters make
  // 32,798, which is too long. A line without a description is reported only beside one that has
  // it: followed by kGood it gives description-cut, while two such lines give nothing.
  const struct {
    std::string bytes;
    Lines found;
  } cases[] = {
      {"", {"0: not-link-file"}},
      {"Web\r\n\r\n", {"0: not-link-file", "1: empty-category"}},
      {"Web\nA|||https://a.example/?q=|1|---a\n", {"0: lf-line-ends", "1: orphan-engine"}},
      {"Web\r\nA|||https://a.example/?q=|1|---a\n" + kGood, {"2: mixed-line-ends"}},
      // A category opens its own engines, whatever earlier lines hold its text.
      {"World News\r\n" + kGood + "News\r\n" + kGood, {}},
      {"Web\r\nNews|||https://n.example/?q=|1|---n\r\n\r\nNews\r\n" + kGood, {}},
      {"Web\r\n" + kGood + "\r\nWeb\r\n" + kGood, {"4: duplicate-category"}},
      {"Web\r\n" + kGood + "\r\n  Web \r\n" + kGood, {"4: duplicate-category"}},
      {kGood + "Web\r\n" + kGood + "\r\n" + kGood + kGood,
       {"1: orphan-engine", "5: orphan-engine", "6: orphan-engine"}},
      {"Web\r\n" + kGood + "Remarks\r\n", {"3: empty-category"}},
      {"Web\r\nA|||https://a.example/?q=|1|\r\n" + kGood, {"2: description-cut"}},
      {"Web\r\nA|||https://a.example/?q=|1|\r\nB|||https://b.example/?q=|1|\r\n", {}},
      {"Web\r\nA---x|||https://a.example/?q=|1|---a\r\n", {"2: dashes-before-bars"}},
      {"Web\r\nA|||https://a.example/---a\r\n", {"2: no-placeholder"}},
      {"Web\r\nA|||https://a.example/?q=|1|&r=|3|---a\r\n", {"2: part3-without-part2"}},
      {"Web\r\nA|||www.a.example/?q=|1|---a\r\n", {"2: no-scheme"}},
      {"Web\r\nA|||  mailto:|1|---a\r\n", {"2: template-blanks"}},
      {"Web\r\nA|||https://a.example/?q=|1|\t---a\r\n", {"2: template-blanks"}},
      {"Web\r\nA|||https://a.example/?q=|1|---" + std::string(32767, 'x') + "\r\n",
       {"2: too-long"}},
      {"Web\r\nA|||https://a.example/?q=|1|---" + std::string(32767 - 31, 'x') + "\r\n", {}},
      // Characters, not bytes: 20,000 two-byte letters make a line of 20,031 characters.
      {"Web\r\nA|||https://a.example/?q=|1|---" + Repeat("\u00e9", 20000) + "\r\n", {}},
      // Keywords: the first line owns one, in any case; a later line's is left unused.
      {"Web\r\nA !w|||https://a.example/?q=|1|---a\r\nB !W|||https://b.example/?q=|1|---b\r\n"
       "\r\nC !w|||https://c.example/?q=|1|---c\r\n",
       {"3: duplicate-keyword", "5: orphan-engine", "5: duplicate-keyword"}},
      {"Web\r\nA !w|||https://a.example/?q=|1|---a\r\nB !wt|||https://b.example/?q=|1|---b\r\n",
       {}},
      {"Web\r\nA !|||https://a.example/?q=|1|---a\r\n", {"2: bad-keyword"}},
      {"Web\r\nA !a!b|||https://a.example/?q=|1|---a\r\n", {"2: bad-keyword"}},
      {"Web\r\nA !a|b|||https://a.example/?q=|1|---a\r\n", {"2: bad-keyword"}},
      {"Web\r\nA !" + std::string(17, 'k') + "|||https://a.example/?q=|1|---a\r\n",
       {"2: bad-keyword"}},
      {"Web\r\nA !" + Repeat("\u00e9", 16) + "|||https://a.example/?q=|1|---a\r\n", {}},
      {"Web\r\nYahoo!|||https://a.example/?q=|1|---a\r\nA!w|||https://a.example/?q=|1|---a\r\n",
       {}},
      // Five kinds on line 3, in the order a line's findings keep.
      {"A !w|||https://a.example/?q=|1|---a\r\nWeb\r\nB !w|||www.b\nexample/?q=|1|\r\n" + kGood,
       {"1: orphan-engine", "3: mixed-line-ends", "3: description-cut", "3: no-scheme",
        "3: duplicate-keyword"}},
  };
  // The text is cut to 60 bytes because some rows hold tens of thousands.
  for (const auto& c : cases) EXPECT_EQ(Found(c.bytes), c.found) << c.bytes.substr(0, 60);
}

TEST(CheckLinkText, NamesTheLineThatTakesTheCategory) {
  const auto duplicate = CheckLinkText("Web\r\n" + kGood + "\r\nWeb\r\n" + kGood);
  // ASSERT, not EXPECT: reading element 0 of an empty result would be undefined.
  ASSERT_EQ(duplicate.size(), 1u);
  EXPECT_EQ(duplicate[0].message,
            "Line 1 is the same category, so this one opens the engines of line 1; rename it or "
            "merge the two.");
}

TEST(CheckLinkText, NamesTheLineThatOwnsTheKeyword) {
  const auto keyword = CheckLinkText("Web\r\nA !w|||https://a.example/?q=|1|---a\r\n" + kGood +
                                     "B !W|||https://b.example/?q=|1|---b\r\n");
  ASSERT_EQ(keyword.size(), 1u);
  EXPECT_EQ(keyword[0].message,
            "Line 2 already has this keyword (keywords match in any case), so typing it searches "
            "the engine of line 2, never this one; give this engine another keyword.");
  // Several mistakes share the kind bad-keyword, so only the message tells them apart; 17 letters
  // is one over the limit.
  const auto bad =
      CheckLinkText("Web\r\nA !" + std::string(17, 'k') + "|||https://a.example/?q=|1|---a\r\n");
  ASSERT_EQ(bad.size(), 1u);
  EXPECT_NE(bad[0].message.find("longer than 16 characters"), std::string::npos) << bad[0].message;
}

TEST(CheckLinkText, TheShippedLinkFileIsClean) {
  const std::string bytes = testing_bar::Fixture("../../data/Main.txt");
  // An empty text would itself be reported as not-link-file, so this tells a data file that gave
  // no text apart from one with a real finding.
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(Found(bytes), Lines{});
}

}  // namespace
}  // namespace querlo::links
