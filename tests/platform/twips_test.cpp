/*
 * Pins the twip and pixel conversions to exact numbers: ties go to the even neighbour both ways,
 * and the twips per pixel are the 1440 of an inch divided by the DPI.
 */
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

}  // namespace
}  // namespace querlo
