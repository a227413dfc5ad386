/*
 * Checks the conversions between setting text and typed values in both directions. ParseBoolean
 * and ParseInt32 give nullopt for text they cannot read, which leaves the default to the caller,
 * while ParseColour gives 0 and so cannot tell bad text from black. What ColourText and
 * BooleanText write must read back as the same value.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "settings/setting_values.h"

namespace querlo {
namespace {

TEST(SettingValues, OnlyExactLowercaseHorizontalSelectsTheHorizontalLayout) {
  EXPECT_TRUE(IsHorizontalLayout("horizontal"));
  for (const char* other :
       {"Horizontal", "HORIZONTAL", " horizontal", "horizontal ", "vertical", "", "horizontally"})
    EXPECT_FALSE(IsHorizontalLayout(other)) << '"' << other << '"';
}

// Either word counts in any mix of cases, and a number is true unless it is zero. It is not
// rounded or held to 32 bits first: 0.4 would round to 0, and twenty nines would be refused.
// Blanks around the text are dropped, but a tab is not.
TEST(SettingValues, ParsesBooleans) {
  const struct {
    const char* text;
    std::optional<bool> value;
  } cases[] = {
      {"True", true},
      {"true", true},
      {"TRUE", true},
      {"tRuE", true},
      {"False", false},
      {"false", false},
      {"FALSE", false},
      {"0", false},
      {"-0", false},
      {"0.0", false},
      {"000", false},
      {"1", true},
      {"-1", true},
      {"0.4", true},
      {"2", true},
      {" True ", true},
      {" 0 ", false},
      {"99999999999999999999", true},
      {"", std::nullopt},
      {"yes", std::nullopt},
      {"on", std::nullopt},
      {"Truth", std::nullopt},
      {"tru", std::nullopt},
      {"1x", std::nullopt},
      {"\tTrue", std::nullopt},
      {"T rue", std::nullopt},
      {".", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseBoolean(c.text), c.value) << '"' << c.text << '"';
}

// Rounding comes before the range check: 2147483647.5 is a tie whose even neighbour is 2147483648,
// one too many, while -2147483648.5 goes to -2147483648 and fits. A double would not do for the
// digits, as it holds 2.50000000000000000001 as 2.5, which rounds to 2 instead of 3.
TEST(SettingValues, ParsesInt32WithBlanksSignsAndFractionsRoundedHalfToEven) {
  const struct {
    const char* text;
    std::optional<std::int32_t> value;
  } cases[] = {
      {"0", 0},
      {"10560", 10560},
      {"-475", -475},
      {"+12", 12},
      {"  42  ", 42},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999", std::nullopt},
      {"0000000000002147483647", 2147483647},
      {"0.5", 0},
      {"1.5", 2},
      {"2.5", 2},
      {"3.5", 4},
      {"-2.5", -2},
      {"-3.5", -4},
      {"2.50000000000000000001", 3},
      {"2.49999999999999999999", 2},
      {"2147483647.4", 2147483647},
      {"2147483647.5", std::nullopt},
      {"-2147483648.5", INT32_MIN},
      {"-2147483648.6", std::nullopt},
      {"5.", 5},
      {".5", 0},
      {".6", 1},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"abc", std::nullopt},
      {"12abc", std::nullopt},
      {"1 2", std::nullopt},
      {"- 1", std::nullopt},
      {"+-1", std::nullopt},
      {"1e3", std::nullopt},
      {"0x10", std::nullopt},
      {"1,000", std::nullopt},
      {"\t5", std::nullopt},
      {"+", std::nullopt},
      {".", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseInt32(c.text), c.value) << '"' << c.text << '"';
}

// The top bit makes the decimal negative: 0x80000002 is 2147483650, and less 4294967296 that is
// -2147483646.
TEST(SettingValues, ColoursAreSigned32BitDecimalsAndUnreadableTextIsBlack) {
  EXPECT_EQ(ColourText(0x80000002u), "-2147483646");
  EXPECT_EQ(ColourText(0x80000009u), "-2147483639");
  EXPECT_EQ(ColourText(0x80000000u), "-2147483648");
  EXPECT_EQ(ColourText(0xFFFFFFFFu), "-1");
  EXPECT_EQ(ColourText(0x00FFFFFFu), "16777215");
  EXPECT_EQ(ColourText(0), "0");

  EXPECT_EQ(ParseColour("-2147483646"), 0x80000002u);
  EXPECT_EQ(ParseColour("-2147483639"), 0x80000009u);
  EXPECT_EQ(ParseColour("16777215"), 0x00FFFFFFu);
  EXPECT_EQ(ParseColour("255"), 0x000000FFu);
  // 4294967295 fits in 32 unsigned bits, yet it is refused because the text is read as a signed
  // number; 0xFFFFFFFF is written as -1.
  for (const char* bad : {"abc", "", "2147483648", "4294967295", "&H80000002"})
    EXPECT_EQ(ParseColour(bad), 0u) << '"' << bad << '"';

  for (Colour c : {0x80000002u, 0x80000003u, 0x80000009u, 0x00C0C0C0u, 0u, 0xFFFFFFFFu})
    EXPECT_EQ(ParseColour(ColourText(c)), c) << c;
}

TEST(SettingValues, WritesPlainDecimalsAndBooleanWords) {
  EXPECT_EQ(Int32Text(-475), "-475");
  EXPECT_EQ(Int32Text(10560), "10560");
  EXPECT_EQ(Int32Text(INT32_MIN), "-2147483648");
  EXPECT_EQ(BooleanText(true), "True");
  EXPECT_EQ(BooleanText(false), "False");
  EXPECT_EQ(ParseBoolean(BooleanText(true)), true);
  EXPECT_EQ(ParseBoolean(BooleanText(false)), false);
}

}  // namespace
}  // namespace querlo
