// The grapheme breaker against Unicode's own conformance test, GraphemeBreakTest.txt of the
// version the table was made from: every line is a text with each place marked ÷ (a cluster
// begins) or × (no break).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/grapheme_break.h"

namespace querlo {
namespace {

struct Case {
  int line = 0;
  std::string text;  // as the file writes it, for the failure's message
  std::vector<char32_t> codes;
  std::vector<bool> breaks_before;  // one for each code point
};

// "÷ 0020 × 0308 ÷ 0020 ÷	# comment": marks and hexadecimal code points in turn; the last
// mark (the end of the text) is GB2's, always ÷.
Case ParseLine(int number, const std::string& line) {
  Case c;
  c.line = number;
  c.text = line.substr(0, line.find('#'));
  std::istringstream words(c.text);
  std::string word;
  bool breaks = false;
  while (words >> word) {
    if (word == "\xC3\xB7") {  // ÷
      breaks = true;
    } else if (word == "\xC3\x97") {  // ×
      breaks = false;
    } else {
      c.codes.push_back(static_cast<char32_t>(std::stoul(word, nullptr, 16)));
      c.breaks_before.push_back(breaks);
    }
  }
  return c;
}

TEST(GraphemeBreak, EveryLineOfUnicodesOwnTest) {
#ifndef QUERLO_GRAPHEME_BREAK_TEST
  GTEST_SKIP() << "GraphemeBreakTest.txt was not found (Debian's unicode-data package)";
#else
  std::ifstream file(QUERLO_GRAPHEME_BREAK_TEST);
  ASSERT_TRUE(file) << QUERLO_GRAPHEME_BREAK_TEST;
  std::string line;
  std::getline(file, line);
  EXPECT_NE(line.find(std::string("-") + GraphemeUnicodeVersion() + ".txt"), std::string::npos)
      << "the table is of Unicode " << GraphemeUnicodeVersion() << ", the test file: " << line;
  int cases = 0;
  for (int number = 2; std::getline(file, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    const Case c = ParseLine(number, line);
    GraphemeBreaker breaker;
    std::vector<bool> found;
    for (const char32_t code : c.codes) found.push_back(breaker.BreaksBefore(code));
    EXPECT_EQ(found, c.breaks_before) << "line " << c.line << ": " << c.text;
    ++cases;
  }
  EXPECT_GT(cases, 0) << "no test lines read";
#endif
}

}  // namespace
}  // namespace querlo
