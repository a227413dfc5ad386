/*
 * Follows a keyword, a word marked with "!", from the engine's name in a link file to the typed
 * text that calls it. SplitName takes it from the end of a name, FindKeywordWord finds it at
 * either end of the typed text, and the comparison ignores ASCII case. KeywordTable gathers the
 * owners, duplicates and bad keywords of a file, and ResolveKeyword joins both sides, giving the
 * engine and the terms left for it. The table and resolver tests share kFile and expect its line
 * numbers.
 */
#include "links/keywords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace querlo::links {
namespace {

// A keyword has to be the last word, with a blank and a label before it. A last word that starts
// with the mark but breaks a rule gives a problem, and then the whole name stays the label and the
// keyword stays empty. Names such as "Yahoo!" or a lone "!w" are plain labels without a problem.
TEST(Keywords, SplitNameFindsTheKeywordAtTheEndOfTheName) {
  struct Case {
    std::string name;
    std::string label;
    std::string keyword;
    KeywordProblem problem;
  };
  // The word is cut at the last blank and not at the last mark: "Go !a!b" gives "!a!b", whose
  // second mark makes it kHoldsMark, and "Go !!" is kHoldsMark for the same reason, not kEmpty.
  // The limit lies between the 16 letters up to p, which pass, and the 17 up to q, which are
  // kTooLong.
  const Case cases[] = {
      {"Wikipedia !w", "Wikipedia", "w", KeywordProblem::kNone},
      {"Wikipedia", "Wikipedia", "", KeywordProblem::kNone},
      {"  Wiki pedia  !wp  ", "Wiki pedia", "wp", KeywordProblem::kNone},  // spaces pass
      {"Tokyo !\u6771\u4eac", "Tokyo", "\u6771\u4eac", KeywordProblem::kNone},
      {"Go !abcdefghijklmnop", "Go", "abcdefghijklmnop", KeywordProblem::kNone},  // 16
      // 16 characters of two bytes each: the limit counts characters, not bytes
      {"Z !\u00e4\u00f6\u00fc\u00df\u00e9\u00e8\u00e0\u00e7\u00f1\u00e5\u00f8\u00e6\u00ee\u00ef"
       "\u00f4\u00fb",
       "Z",
       "\u00e4\u00f6\u00fc\u00df\u00e9\u00e8\u00e0\u00e7\u00f1\u00e5\u00f8\u00e6\u00ee\u00ef\u00f4"
       "\u00fb",
       KeywordProblem::kNone},
      {"Wikipedia!w", "Wikipedia!w", "", KeywordProblem::kNone},  // not set off by a blank
      {"!w", "!w", "", KeywordProblem::kNone},
      {"Yahoo!", "Yahoo!", "", KeywordProblem::kNone},
      {"Go !w now", "Go !w now", "", KeywordProblem::kNone},  // not the last word
      {"Go !", "Go !", "", KeywordProblem::kEmpty},
      {"Go !a!b", "Go !a!b", "", KeywordProblem::kHoldsMark},
      {"Go !!", "Go !!", "", KeywordProblem::kHoldsMark},
      {"Go !a|b", "Go !a|b", "", KeywordProblem::kHoldsBar},
      {"Go !abcdefghijklmnopq", "Go !abcdefghijklmnopq", "", KeywordProblem::kTooLong},
  };
  for (const Case& c : cases) {
    const NameParts parts = SplitName(c.name);
    EXPECT_EQ(parts.label, c.label) << c.name;
    EXPECT_EQ(parts.keyword, c.keyword) << c.name;
    EXPECT_EQ(parts.problem, c.problem) << c.name;
    // KeywordOf has to agree with SplitName, so a bad keyword gives no value, just like a missing
    // one.
    EXPECT_EQ(KeywordOf(c.name).has_value(), !c.keyword.empty()) << c.name;
    // An empty text stands for kNone alone; each problem in the table has words to show.
    EXPECT_EQ(KeywordProblemText(c.problem).empty(), c.problem == KeywordProblem::kNone);
  }
  // Unlike keyword, bad_word keeps the leading mark, so it can be quoted as it stands in the name.
  EXPECT_EQ(SplitName("Go !a!b").bad_word, "!a!b");
}

TEST(Keywords, MatchWithoutRegardToAsciiCase) {
  EXPECT_TRUE(SameKeyword("wT", "Wt"));
  EXPECT_TRUE(SameKeyword("so", "so"));
  EXPECT_FALSE(SameKeyword("w", "wt"));
  EXPECT_FALSE(SameKeyword("[", "{"));  // 0x5B and 0x7B differ only in the case bit
  // In UTF-8 these end in the bytes 0x89 and 0xA9, which also differ only in the case bit. Folding
  // has to leave bytes outside ASCII alone.
  EXPECT_FALSE(SameKeyword("\u00c9", "\u00e9"));
  EXPECT_EQ(FoldKeyword("GiT@Hub\u00c9"), "git@hub\u00c9");
}

// begin and end are byte offsets into the typed text, mark included, with end just past the word;
// terms is the rest, trimmed. A text that is nothing but the keyword word counts as at the start.
TEST(Keywords, FindsTheKeywordWordAtTheStartOrTheEndOfTheTerms) {
  struct Case {
    std::string typed;
    std::string keyword;  // of the word found; empty: none
    std::string terms;
    std::size_t begin, end;
    bool at_start;
  };
  const Case cases[] = {
      {"!w z\u00fcr", "w", "z\u00fcr", 0, 2, true},
      {"z\u00fcr !w", "w", "z\u00fcr", 5, 7, false},
      {"  !m   Berlin, 10  ", "m", "Berlin, 10", 2, 4, true},
      {"Berlin, 10 !M  ", "M", "Berlin, 10", 11, 13, false},
      {"!w", "w", "", 0, 2, true},
      {" !w ", "w", "", 1, 3, true},
      {"!a b !c", "a", "b !c", 0, 2, true},  // the start word first
      {"!abcdefghijklmnopq b !c", "c", "!abcdefghijklmnopq b", 21, 23, false},
      {"x !w y", "", "", 0, 0, false},  // a word in the middle
      {"a!w b", "", "", 0, 0, false},
      {"b a!w", "", "", 0, 0, false},
      {"! b", "", "", 0, 0, false},
      {"!a|b c", "", "", 0, 0, false},
      {"   ", "", "", 0, 0, false},
      {"", "", "", 0, 0, false},
  };
  for (const Case& c : cases) {
    const auto word = FindKeywordWord(c.typed);
    ASSERT_EQ(word.has_value(), !c.keyword.empty()) << c.typed;
    if (!word) continue;
    EXPECT_EQ(word->keyword, c.keyword) << c.typed;
    EXPECT_EQ(word->terms, c.terms) << c.typed;
    EXPECT_EQ(word->begin, c.begin) << c.typed;
    EXPECT_EQ(word->end, c.end) << c.typed;
    EXPECT_EQ(word->at_start, c.at_start) << c.typed;
  }
  // FindKeywordWord would stop at !a here. This form gives both candidates, so that a caller can
  // choose, and the terms of the end word then include the unused start word.
  const KeywordWords both = FindKeywordWords("!a b !c");
  ASSERT_TRUE(both.start && both.end);
  EXPECT_EQ(both.end->keyword, "c");
  EXPECT_EQ(both.end->terms, "!a b");
}

// The text is put together anew from the keyword word as typed, one blank and the trimmed new
// terms, so outer and repeated blanks go while the case of !W stays. Empty terms leave the word
// alone without a blank. Where no keyword word is found, the new terms replace everything, even a
// !w in the middle.
TEST(Keywords, ReplaceTermsKeepsTheKeywordWordWhereItStood) {
  struct Case {
    std::string typed, new_terms, expected;
  };
  const Case cases[] = {
      {"!w z\u00fcr", "z\u00fcrich", "!w z\u00fcrich"},
      {"z\u00fcr !w", "z\u00fcrich", "z\u00fcrich !w"},
      {"  !W   z\u00fcr ", " z\u00fcrich ", "!W z\u00fcrich"},
      {"!w", "z\u00fcrich", "!w z\u00fcrich"},
      {"!w z\u00fcr", "", "!w"},
      {"z\u00fcr", "z\u00fcrich", "z\u00fcrich"},  // no keyword word
      {"x !w y", "z", "z"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReplaceTermsKeepingKeyword(c.typed, c.new_terms), c.expected) << c.typed;

  // The caller decides which word counts: here the end word, which the file knows.
  const KeywordWords words = FindKeywordWords("!important news !w");
  ASSERT_TRUE(words.end);
  // With the end word given, both !important and news are terms and give way to today.
  EXPECT_EQ(ReplaceTermsKeepingKeyword("!important news !w", *words.end, "today"), "today !w");
}

// Lines: 1 an engine above every category, 2-4 a category, 6 an engine after a blank line,
// 7-12 a category with a duplicate, two bad keywords and an engine without one.
const char* const kFile =
    "Top !t|||https://top.example/?q=|1|\r\n"
    "Web\r\n"
    "Wikipedia !w|||https://wiki.example/?s=|1|---Encyclopedia\r\n"
    "Maps  !M |||https://maps.example/|1|/|2|---Place, number\r\n"
    "\r\n"
    "Loose !l|||https://loose.example/?q=|1|\r\n"
    "  Reference  \r\n"
    "Wiktionary !W|||https://wikt.example/?s=|1|---Words\r\n"
    "Wiktionary !wt|||https://wikt.example/?t=|1|\r\n"
    "Shout !|||https://shout.example/|1|\r\n"
    "Long !abcdefghijklmnopq|||https://long.example/|1|\r\n"
    "Plain|||https://plain.example/|1|\r\n";

TEST(Keywords, TableListsOwnersDuplicatesAndBadKeywordsInFileOrder) {
  const KeywordTable table(kFile);
  struct Owner {
    std::string keyword, category, name, label, url_template;
    std::optional<std::string> description;
    std::size_t line, header_line;
  };
  const std::vector<Owner> expected = {
      {"t", "", "Top !t", "Top", "https://top.example/?q=|1|", std::nullopt, 1, 0},
      {"w", "Web", "Wikipedia !w", "Wikipedia", "https://wiki.example/?s=|1|", "Encyclopedia", 3,
       2},
      {"M", "Web", "Maps  !M ", "Maps", "https://maps.example/|1|/|2|", "Place, number", 4, 2},
      {"l", "", "Loose !l", "Loose", "https://loose.example/?q=|1|", std::nullopt, 6, 0},
      {"wt", "Reference", "Wiktionary !wt", "Wiktionary", "https://wikt.example/?t=|1|",
       std::nullopt, 9, 7},
  };
  ASSERT_EQ(table.size(), expected.size());
  // Owner takes an index into the owners in file order, not a line number.
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const KeywordOwner owner = table.Owner(i);
    const Owner& want = expected[i];
    EXPECT_EQ(owner.keyword, want.keyword);
    EXPECT_EQ(owner.category, want.category) << want.keyword;
    EXPECT_EQ(owner.name, want.name);
    EXPECT_EQ(owner.label, want.label);
    EXPECT_EQ(owner.url_template, want.url_template);
    EXPECT_EQ(owner.description, want.description) << want.keyword;
    EXPECT_EQ(owner.line, want.line);
    EXPECT_EQ(owner.header_line, want.header_line) << want.keyword;
  }

  ASSERT_EQ(table.duplicates().size(), 1u);
  // A duplicate is given in the spelling of its own line, W, though its owner wrote w.
  EXPECT_EQ(table.duplicates()[0].keyword, "W");
  EXPECT_EQ(table.duplicates()[0].line, 8u);
  EXPECT_EQ(table.duplicates()[0].owner_line, 3u);

  ASSERT_EQ(table.bad_keywords().size(), 2u);
  EXPECT_EQ(table.bad_keywords()[0].word, "!");
  EXPECT_EQ(table.bad_keywords()[0].problem, KeywordProblem::kEmpty);
  EXPECT_EQ(table.bad_keywords()[0].line, 10u);
  EXPECT_EQ(table.bad_keywords()[1].problem, KeywordProblem::kTooLong);
  EXPECT_EQ(table.bad_keywords()[1].line, 11u);

  ASSERT_TRUE(table.Find("WT"));
  EXPECT_EQ(table.Find("WT")->line, 9u);
  EXPECT_EQ(table.Find("m")->line, 4u);
  EXPECT_FALSE(table.Find("x"));
  EXPECT_EQ(KeywordTable("").size(), 0u);
}

// A keyword on three lines, in two cases, with others between: both later lines are the first
// one's duplicates, in file order.
TEST(Keywords, EveryLaterLineOfAKeywordIsADuplicateOfItsFirst) {
  const KeywordTable table(
      "A !k|||https://a/|1|\r\nB !z|||https://b/|1|\r\nC !K|||https://c/|1|\r\n"
      "D !a|||https://d/|1|\r\nE !k|||https://e/|1|\r\n");
  // Owners stay in file order, k, z, a; sorted by keyword, D would come first.
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table.Owner(0).name, "A !k");
  EXPECT_EQ(table.Owner(2).name, "D !a");
  ASSERT_EQ(table.duplicates().size(), 2u);
  EXPECT_EQ(table.duplicates()[0].keyword, "K");
  EXPECT_EQ(table.duplicates()[0].line, 3u);
  EXPECT_EQ(table.duplicates()[0].owner_line, 1u);
  EXPECT_EQ(table.duplicates()[1].line, 5u);
  EXPECT_EQ(table.duplicates()[1].owner_line, 1u);
  ASSERT_TRUE(table.Find("Z"));
  EXPECT_EQ(table.Find("Z")->url_template, "https://b/|1|");
}

// The start word is used if the file knows it, otherwise the end word. If neither is known, there
// is no engine, the typed text comes back unchanged with its blanks, and unknown holds the first
// well-formed keyword that was looked for.
TEST(Keywords, ResolveSendsTheTermsToTheKeywordsEngine) {
  struct Case {
    std::string typed;
    std::size_t line;  // of the engine; 0: none
    std::string terms;
    std::string unknown;
  };
  const Case cases[] = {
      {"!w z\u00fcrich", 3, "z\u00fcrich", ""},
      {"z\u00fcrich !W", 3, "z\u00fcrich", ""},  // first line wins, not line 8
      {"!m Berlin, 10", 4, "Berlin, 10", ""},
      {"Berlin, 10 !M", 4, "Berlin, 10", ""},
      {"  !m   Berlin, 10  ", 4, "Berlin, 10", ""},
      {"!w", 3, "", ""},
      {"!t news", 1, "news", ""},  // engines no category lists
      {"!L news", 6, "news", ""},
      {"!wt stuff !w", 9, "stuff !w", ""},  // the start word first
      {"!important stuff !wt", 9, "!important stuff", ""},
      {"!important stuff", 0, "!important stuff", "important"},  // stays a term
      {"stuff !Important ", 0, "stuff !Important ", "Important"},
      {"!nope x !none", 0, "!nope x !none", "nope"},
      {"!plain x", 0, "!plain x", "plain"},
      {"! x", 0, "! x", ""},
      {"Shout ! ", 0, "Shout ! ", ""},
      {"x !w y", 0, "x !w y", ""},
      {"stuff", 0, "stuff", ""},
      {"", 0, "", ""},
  };
  for (const Case& c : cases) {
    const KeywordResolution resolved = ResolveKeyword(kFile, c.typed);
    EXPECT_EQ(resolved.engine ? resolved.engine->line : 0u, c.line) << c.typed;
    // word and engine come together: a keyword word that leads to no engine is not given as one.
    EXPECT_EQ(resolved.word.has_value(), c.line != 0) << c.typed;
    EXPECT_EQ(resolved.terms, c.terms) << c.typed;
    EXPECT_EQ(resolved.unknown.value_or(""), c.unknown) << c.typed;
  }
  const KeywordResolution maps = ResolveKeyword(kFile, "Berlin !M");
  ASSERT_TRUE(maps.engine && maps.word);
  EXPECT_EQ(maps.engine->label, "Maps");
  EXPECT_EQ(maps.engine->category, "Web");
  EXPECT_EQ(maps.engine->url_template, "https://maps.example/|1|/|2|");
  // Tells the caller that the keyword stood behind the terms.
  EXPECT_FALSE(maps.word->at_start);
}

}  // namespace
}  // namespace querlo::links
