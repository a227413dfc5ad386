#include "links/header_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "links/link_lines.h"

namespace querlo::links {
namespace {

using Texts = std::vector<std::string_view>;
using Numbers = std::vector<std::size_t>;

// What the bar finds for each text, one search from the start at a time.
Numbers OneByOne(std::string_view bytes, const Texts& texts) {
  Numbers numbers;
  for (const std::string_view text : texts) {
    const auto header = FindHeaderLine(bytes, text);
    numbers.push_back(header ? header->number : 0);
  }
  return numbers;
}

// Texts that end inside one another, share beginnings or overlap, and line ends that a match
// must not cross.
TEST(FirstLinesHolding, FindsWhatTheHeaderSearchFindsForEachText) {
  const std::string run(40, 'a');
  const std::string run_b = run + "b";
  const struct {
    std::string bytes;
    Texts texts;
    Numbers lines;
  } cases[] = {
      {"World News\r\nNews\r\nNew\r\n", {"News", "New", "World News", "ld N"}, {1, 1, 1, 1}},
      {"she\r\nhers\r\nhe\r\n", {"he", "hers", "her", "she", "s"}, {1, 2, 2, 1, 1}},
      {"abcab\r\nab\r\n", {"bca", "cab", "abc", "ca", "bcab"}, {1, 1, 1, 1, 1}},
      {"ab\r\ncd\r\n", {"bc", "b\r", "ab\r\ncd", "d", "\nc"}, {0, 0, 0, 2, 0}},
      {"x\r\n\ny\rz\n\r", {"\ny", "y", "z\n", "\n"}, {2, 2, 3, 2}},  // a bare LF after CR LF
      {"\nfirst\r\n", {"\nf"}, {1}},                                 // a bare LF at the start
      {"a\na\r\n", {"a\na", "\n"}, {1, 1}},
      {"", {"", "a"}, {0, 0}},
      {"x\r\n", {""}, {1}},
      {run + "b\r\n" + run + "\r\n", {std::string_view(run).substr(1), run_b, run}, {1, 1, 1}},
      {"ab\r\nb\r\nab\r\n", {"b", "b", "ab"}, {1, 1, 1}},  // the same text twice
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FirstLinesHolding(c.bytes, c.texts), c.lines) << c.bytes;
    EXPECT_EQ(OneByOne(c.bytes, c.texts), c.lines) << c.bytes;
    // The texts in turns of a few nodes each, and those longer than a turn alone.
    for (const std::size_t most_nodes : {0, 1, 2, 3, 5, 41})
      EXPECT_EQ(detail::FirstLinesHolding(c.bytes, c.texts, most_nodes), c.lines)
          << c.bytes << " in turns of " << most_nodes << " nodes";
  }
}

}  // namespace
}  // namespace querlo::links
