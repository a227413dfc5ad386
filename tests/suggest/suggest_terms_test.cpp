/*
 * Runs tables of input and expected output through the percent-encoding of search terms and
 * through the filling of |1| in an address.
 */
#include "suggest/suggest_terms.h"

#include <gtest/gtest.h>

namespace querlo::suggest {
namespace {

// The last case gives its length of 4, since its leading NUL would otherwise end the string.
TEST(SuggestTerms, EncodesEveryByteButTheUnreservedOnes) {
  const struct {
    std::string terms, encoded;
  } cases[] = {
      {"", ""},
      {"AZaz09-._~", "AZaz09-._~"},
      {"zür", "z%C3%BCr"},
      {"a b+c/d,e", "a%20b%2Bc%2Fd%2Ce"},
      {"100%", "100%25"},
      {"?&=#|", "%3F%26%3D%23%7C"},
      {"東京", "%E6%9D%B1%E4%BA%AC"},
      {std::string("\x00\x1f\x7f\xff", 4), "%00%1F%7F%FF"},
  };
  for (const auto& c : cases) EXPECT_EQ(EncodeTerms(c.terms), c.encoded) << c.terms;
}

// |2| and an unclosed |1 stay as written, and a %20 already there is not encoded again.
TEST(SuggestTerms, FillsEveryPlaceholderAndNothingElse) {
  const struct {
    std::string address, filled;
  } cases[] = {
      {"https://s.example/?q=|1|", "https://s.example/?q=z%C3%BCr%20x"},
      {"https://s.example/|1|?q=|1|&e=%20", "https://s.example/z%C3%BCr%20x?q=z%C3%BCr%20x&e=%20"},
      {"https://s.example/?q=|2||1", "https://s.example/?q=|2||1"},
      {"|1||1|", "z%C3%BCr%20xz%C3%BCr%20x"},
  };
  for (const auto& c : cases) EXPECT_EQ(FillAddress(c.address, "zür x"), c.filled) << c.address;
}

}  // namespace
}  // namespace querlo::suggest
