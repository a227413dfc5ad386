#include <gtest/gtest.h>

#include "platform/twips.h"

namespace querlo {
namespace {

TEST(Twips, RoundsHalfToEven) {
  const struct {
    double in, out;
  } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {2.5001, 3}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
}

TEST(Twips, ConvertsBothWays) {
  EXPECT_EQ(TwipsToPixels16(30, 12), 2);  // 2.5 -> 2
  EXPECT_EQ(TwipsToPixels16(42, 12), 4);  // 3.5 -> 4
  EXPECT_EQ(TwipsToPixels16(15360, 15), 1024);
  EXPECT_EQ(PixelsToTwips(740, 15), 11100);
  EXPECT_EQ(PixelsToTwips(1, 7.5), 8);   // 192 DPI: 7.5 -> 8
  EXPECT_EQ(PixelsToTwips(3, 7.5), 22);  // 22.5 -> 22
  EXPECT_EQ(TwipsPerPixelFor(96), 15);
  EXPECT_EQ(TwipsPerPixelFor(120), 12);
}

TEST(Twips, PixelsOutside16BitsGiveZero) {
  // The highest pixel count that fits; one more gives 0, neither clamped nor wrapped.
  EXPECT_EQ(TwipsToPixels16(32767 * 15, 15), 32767);
  EXPECT_EQ(TwipsToPixels16(32768 * 15, 15), 0);
  EXPECT_EQ(TwipsToPixels16(-32768 * 15, 15), -32768);
  EXPECT_EQ(TwipsToPixels16(-32769 * 15, 15), 0);
  EXPECT_EQ(TwipsToPixels16(100, 0), 0);
}

// One row a scale the program is used at: 100 %, 125 %, 150 %, 200 % and 250 %.
TEST(Twips, ScalesWithTheWindowsDpi) {
  struct Case {
    int dpi;
    double twips_per_pixel;
    int control_315;  // a control's height of 315 twips, in pixels
    int strip_3800;   // the list's width in the horizontal strip
    int font_825;     // the bar's 8.25-point font
    int icon_16;      // a small icon
  };
  const Case cases[] = {
      {96, 15, 21, 253, 11, 16},    // 253.33
      {120, 12, 26, 317, 14, 20},   // 26.25; 316.67; 13.75
      {144, 10, 32, 380, 16, 24},   // 31.5 and 16.5 to the even neighbour
      {192, 7.5, 42, 507, 22, 32},  // 506.67
      {240, 6, 52, 633, 28, 40},    // 52.5 to the even neighbour; 633.33; 27.5
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi);
    const double tpp = TwipsPerPixelFor(c.dpi);
    EXPECT_EQ(tpp, c.twips_per_pixel);
    EXPECT_EQ(TwipsToPixels(315, tpp), c.control_315);
    EXPECT_EQ(TwipsToPixels(3800, tpp), c.strip_3800);
    EXPECT_EQ(FontPixels(8.25, c.dpi), c.font_825);
    EXPECT_EQ(PixelsAtDpi(16, c.dpi), c.icon_16);
  }
  EXPECT_EQ(TwipsToPixels(100, 0), 0);
  EXPECT_EQ(TwipsToPixels(-45, 10), -4);  // -4.5
}

// Windows before 10 version 1607 cannot tell a window's own DPI: the system's stands in.
TEST(Twips, ChoosesTheWindowsDpiThenTheSystems) {
  struct Case {
    int window, system, chosen;
  };
  const Case cases[] = {{144, 96, 144}, {0, 120, 120}, {0, 0, 96}, {-1, 192, 192}};
  for (const Case& c : cases) EXPECT_EQ(ChooseDpi(c.window, c.system), c.chosen);
}

}  // namespace
}  // namespace querlo
