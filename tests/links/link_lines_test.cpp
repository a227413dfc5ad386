#include "links/link_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include <string>
#include <vector>

#include "links/byte_scan.h"

namespace querlo::links {
namespace {

using namespace std::string_literals;

std::vector<std::string> Lines(std::string_view bytes) {
  std::vector<std::string> lines;
  LineSplitter splitter(bytes);
  std::string_view line;
  while (splitter.Next(line)) lines.emplace_back(line);
  return lines;
}

TEST(LineSplitter, EndsLinesAtCrLfOrLoneCrOnly) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},                  // a final terminator starts no line
      {"a\rb\r", {"a", "b"}},                      // lone CR
      {"a\nb\n", {"a\nb\n"}},                      // bare LF is an ordinary character
      {"a\r\n\r\nb", {"a", "", "b"}},              // an empty line between
      {"\r\n", {""}},                              // one empty line
      {"a\r\r\nb", {"a", "", "b"}},                // CR, then CR LF
      {"a\n\r\nb", {"a\n", "b"}},                  // LF before a CR LF belongs to the line
      {"\na\r\n", {"\na"}},                        // a leading LF too
      {"x\0y\r\xff\xfe"s, {"x\0y"s, "\xff\xfe"}},  // any byte passes through
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(c.bytes), c.lines) << testing::PrintToString(c.bytes);
}

TEST(LineSplitter, SkipCountsOnlyTheLinesThereAre) {
  LineSplitter lines("a\r\nb\r\nc\r\n");
  EXPECT_EQ(lines.Skip(2), 2u);
  std::string_view line;
  ASSERT_TRUE(lines.Next(line));
  EXPECT_EQ(line, "c");
  EXPECT_EQ(lines.Skip(5), 0u);
  EXPECT_EQ(LineSplitter("a\rb").Skip(9), 2u);
}

// Skip against as many calls of Next: the lines it passes, and the line after them.
void ExpectSkipLikeNext(const std::string& text, std::size_t count) {
  LineSplitter skipping(text), walking(text);
  std::size_t walked = 0;
  std::string_view line;
  while (walked < count && walking.Next(line)) ++walked;
  EXPECT_EQ(skipping.Skip(count), walked) << count << " of " << text.size() << " bytes";
  std::string_view after_skip, after_walk;
  const bool more = walking.Next(after_walk);
  EXPECT_EQ(skipping.Next(after_skip), more) << count << " of " << text.size() << " bytes";
  EXPECT_EQ(after_skip, more ? after_walk : std::string_view())
      << count << " of " << text.size() << " bytes";
}

// Skip counts line ends instead of splitting (one by one while they stand far apart, then a
// block at a time): it must land where as many calls of Next would, at any count, for every kind
// of line end, across its blocks' borders.
TEST(LineSplitter, SkipLandsWhereAsManyLinesWouldEnd) {
  std::string long_text;
  const char* const ends[] = {"\r\n", "\r", "\n", "\r\r\n"};
  for (int i = 0; i < 3000; ++i) long_text += std::string(i % 7, 'x') + ends[i % 4];
  // Long lines first: the line ends are found one by one until two stand close together.
  const std::string far_then_close =
      std::string(300, 'y') + "\r\n" + std::string(5000, 'z') + "\r" + long_text + "tail";
  const std::string texts[] = {"",
                               "a",
                               "\r",
                               "\n",
                               "a\r\nb",
                               "a\r\n",
                               "\r\n\r\n",
                               "a\r\rb\n",
                               long_text,
                               long_text + "tail",
                               far_then_close};
  for (const std::string& text : texts)
    for (const std::size_t count : {0, 1, 2, 3, 577, 1000, 2249, 2250, 2251, 2252, 5000})
      ExpectSkipLikeNext(text, count);
}

// Generated texts against Next: line ends close together, then a stretch without one that
// fills a counted block (4,080 bytes) or more, so that the last line end passed stands in a
// block counted whole ("a\r" and 4,080 "b" is the first such); and pseudo-random mixtures of
// short and long lines.
TEST(LineSplitter, SkipAgreesWithNextOnGeneratedTexts) {
  std::vector<std::string> texts;
  for (const char* head : {"a\r", "a\r\n", "\r\r", "ab\r\ncd\r", "a\r\n\r"})
    for (const std::size_t run : {4078, 4079, 4080, 4081, 4082, 8159, 8160, 8161, 12240})
      for (const char* tail : {"", "\r", "\n", "\r\n", "\rc", "\r\nc\r"})
        texts.push_back(head + std::string(run, 'b') + tail);
  std::uint32_t seed = 20;
  const auto next = [&seed](std::uint32_t below) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % below;
  };
  for (const std::string& text : texts)
    for (std::size_t count = 0; count <= 8; ++count) ExpectSkipLikeNext(text, count);
  for (int i = 0; i < 200; ++i) {
    std::string text;
    std::uint32_t lines = 0;
    for (; text.size() < 20000; ++lines) {
      text += std::string(next(4) == 0 ? next(6000) : next(8), 'x');
      text += next(3) == 0 ? "\r\n" : "\r";
    }
    text.resize(text.size() - next(3));
    for (const std::uint32_t count :
         {next(lines + 2), next(lines + 2), next(64), lines - 1, lines, lines + 1})
      ExpectSkipLikeNext(text, count);
  }
}

TEST(LinkLines, TrimRemovesSpacesOnlyAndFindIsCaseSensitive) {
  EXPECT_EQ(Trim("  a b  "), "a b");
  EXPECT_EQ(Trim("\ta\t "), "\ta\t");
  EXPECT_EQ(Trim("    "), "");
  EXPECT_TRUE(IsBlank("   "));
  EXPECT_FALSE(IsBlank(" \t "));

  EXPECT_EQ(Find("World News", "News"), 6u);
  EXPECT_EQ(Find("news", "News"), std::string_view::npos);
  EXPECT_EQ(Find("ab", "abc"), std::string_view::npos);
  EXPECT_EQ(Find("x||y|||z", "|||"), 4u);
  EXPECT_EQ(Find("abc", ""), 0u);
  EXPECT_EQ(Find("aab", "ab"), 1u);
}

// Long needles go through memmem or, where there is none, the border table: both must agree
// with a plain search, also on the periodic texts that make a plain search quadratic.
TEST(LinkLines, LongNeedlesAgreeWithAPlainSearch) {
  const std::string run(100, 'a');
  const struct {
    std::string text, needle;
  } cases[] = {
      {run + "\r\n" + run + "a", run + "a"},
      {run + run + "b", run + "b"},
      {run + "b" + run, "b" + run},
      {"ab" + run + "ab" + run, "ab" + run.substr(0, 40) + "ab"},
      {run + "abab" + run + "ababc" + run, run.substr(0, 40) + "ababc"},
      {run, run + "a"},
      {"x" + run + "abcabcabd" + run, "abcabcabd" + run},
  };
  for (const auto& c : cases) {
    ASSERT_GT(c.needle.size(), Searcher::kShortNeedle);
    const std::size_t plain = c.text.find(c.needle);
    EXPECT_EQ(Find(c.text, c.needle), plain) << c.needle;
    const auto borders = detail::Borders(c.needle);
    EXPECT_EQ(detail::FindByBorders(c.text, 0, c.needle, borders), plain) << c.needle;
    if (plain != std::string::npos) {
      EXPECT_EQ(Searcher(c.needle).FindIn(c.text, plain + 1), c.text.find(c.needle, plain + 1));
      EXPECT_EQ(detail::FindByBorders(c.text, plain + 1, c.needle, borders),
                c.text.find(c.needle, plain + 1));
    }
  }
}

// A short needle is sought by its rarest byte (a capital among small letters here), wherever in
// the needle that stands: a match or a near miss (the rare byte, another letter beside it) at
// any place, from any start, must agree with a plain search.
TEST(LinkLines, ShortNeedlesAgreeWithAPlainSearchEverywhere) {
  for (const std::size_t size : {1, 2, 3, 16, 17, 32}) {
    for (const std::size_t rare : {std::size_t{0}, size / 2, size - 1}) {
      std::string needle(size, 'e');
      needle[rare] = 'Q';
      std::string near_miss = needle;
      if (size > 1) near_miss[(rare + 1) % size] = 'f';
      for (std::size_t length = 0; length <= 70; length += 3) {
        for (std::size_t at = 0; at + size <= length; ++at) {
          for (const std::string& piece : {needle, near_miss}) {
            std::string text(length, 'e');
            for (std::size_t i = 0; i < length; i += 5) text[i] = 'Q';
            text.replace(at, size, piece);
            for (const std::size_t from : {std::size_t{0}, at, at + 1}) {
              EXPECT_EQ(Searcher(needle).FindIn(text, from), text.find(needle, from))
                  << text << " from " << from;
            }
          }
        }
      }
    }
  }
}

TEST(LinkLines, CountByteAgreesWithAPlainCountAtAnyLength) {
  std::string text;
  for (int i = 0; i < 80; ++i) text += i % 3 == 0 ? '\r' : 'x';
  for (std::size_t begin = 0; begin < 20; ++begin) {
    for (std::size_t end = begin; end <= text.size(); ++end) {
      EXPECT_EQ(
          CountByte(text.data() + begin, text.data() + end, '\r'),
          static_cast<std::size_t>(std::count(text.begin() + begin, text.begin() + end, '\r')));
    }
  }
}

// A long category text is sought line by line: the same line and the same next line as for a
// short one.
TEST(LinkLines, HeaderLineOfALongText) {
  const std::string run(100, 'a');
  const struct {
    std::string bytes, category;
    std::size_t number, next_line;  // number 0: not found
  } cases[] = {
      {run.substr(1) + "\r\n" + run + "\r\nE|||x", run, 2, 203},
      {"x\r  " + run + " \r\nE|||x", run, 2, 107},
      {"x\r  " + run + " ", run, 2, 105},
      {"x\rb" + run + "c\r\n" + run, run, 3, 206},  // a line that only holds it is not it
      {"\n" + run.substr(1) + "\r\nE", "\n" + run.substr(1), 1, 102},
      {run.substr(1) + "\r\n" + run.substr(1), run, 0, 0},
      {run + "|||x\r\n" + run + "|||x", run + "|||x", 0, 0},  // engine lines are no category's
  };
  for (const auto& c : cases) {
    const auto header = FindHeaderLine(c.bytes, c.category);
    ASSERT_EQ(header.has_value(), c.number != 0) << c.bytes;
    if (!header) continue;
    EXPECT_EQ(header->number, c.number);
    EXPECT_EQ(header->next_line, c.next_line);
  }
}

// The marker search looks at the head of a line in overlapping 8-byte windows: a marker or a
// near miss ("||", "|x||") at any place and any line length must agree with a plain search.
TEST(LinkLines, FindMarkerAgreesWithAPlainSearchEverywhere) {
  for (std::size_t length = 0; length <= 48; ++length) {
    for (std::size_t at = 0; at <= length; ++at) {
      for (const std::string piece : {"|||", "||", "|x||", "||||", "--|||"}) {
        std::string line(length, 'x');
        line.replace(at, piece.size(), piece);
        line.resize(length);
        EXPECT_EQ(FindMarker(line, '|'), line.find("|||")) << line;
        std::replace(line.begin(), line.end(), '|', '-');
        EXPECT_EQ(FindMarker(line, '-'), line.find("---")) << line;
      }
    }
  }
}

TEST(LinkLines, EngineLineFields) {
  struct Case {
    std::string line, name, url_template;
    bool has_description;
    std::string description;
  };
  const Case cases[] = {
      {"Finder|||find?q=|1|---General search", "Finder", "find?q=|1|", true, "General search"},
      {"Daily|||daily?d=|1|", "Daily", "daily?d=|1|", false, ""},
      {" A |||  t?q=|1|  --- d ---e", " A ", "  t?q=|1|  ", true, " d ---e"},  // untrimmed
      {"|||x|||y---", "", "x|||y", true, ""},
      // A "---" inside the name: the template still ends at the "---" after the "|||", while
      // the description is, as ever, everything after the line's first "---".
      {"A---B|||u?q=|1|---d", "A---B", "u?q=|1|", true, "B|||u?q=|1|---d"},
      {"A---B|||u?q=|1|", "A---B", "u?q=|1|", true, "B|||u?q=|1|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const EngineFields fields = SplitEngineLine(c.line);
    EXPECT_EQ(fields.name, c.name);
    EXPECT_EQ(fields.url_template, c.url_template);
    ASSERT_EQ(fields.description.has_value(), c.has_description);
    if (c.has_description) {
      EXPECT_EQ(*fields.description, c.description);
    }
  }
}

TEST(LinkLines, HeaderLineIsTheFirstCategoryLineOfTheText) {
  const std::string file =
      "Web\r\nGoogle News|||n?q=|1|\r\n\r\nWorld News\r\nWire|||w\r\n\r\n  News \r\n"
      "Paper|||p\r\nNews\r\nweb";
  struct Case {
    std::string category;
    std::size_t number;
    std::string next;  // the bytes from where the line after it begins
  };
  const Case cases[] = {
      {"Web", 1, "Google News|||n?q=|1|\r\n\r\nWorld News"},
      {"World News", 4, "Wire|||w\r\n"},
      // Not the engine line nor 'World News' that hold it: its own line, blanks around it.
      {"News", 7, "Paper|||p\r\n"},
      {"web", 10, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.category);
    const auto header = FindHeaderLine(file, c.category);
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->number, c.number);
    EXPECT_EQ(std::string_view(file).substr(header->next_line, c.next.size()), c.next);
  }
  for (const char* none :
       {"news", "Google News", "Wire|||w", "Paper", "Wor", " News", "", "Web\r\nGoogle News"})
    EXPECT_FALSE(FindHeaderLine(file, none)) << none;
  EXPECT_FALSE(FindHeaderLine("", ""));
  EXPECT_FALSE(FindHeaderLine("\r\n  \r\n", ""));  // a blank line is no category
}

TEST(LinkLines, HeaderSearchNeverMatchesAcrossALineEnd) {
  // "\nB" occurs in the bytes only as the LF of a CR LF and the next line's first byte.
  EXPECT_FALSE(FindHeaderLine("A\r\nB", "\nB"));
  const auto header = FindHeaderLine("A\r\nB\r\n\nB\r\nz", "\nB");
  ASSERT_TRUE(header);
  EXPECT_EQ(header->number, 3u);
  // Lone CRs and bare LFs count correctly before the match.
  const auto late = FindHeaderLine("a\rb\nc\r\n\rT", "T");
  ASSERT_TRUE(late);
  EXPECT_EQ(late->number, 4u);
  EXPECT_EQ(late->next_line, 9u);
}

}  // namespace
}  // namespace querlo::links
