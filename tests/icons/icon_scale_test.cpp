#include "icons/icon_scale.h"

#include <gtest/gtest.h>

#include <vector>

namespace querlo::icons {
namespace {

TEST(IconScale, TheFrameNearestTheSizeWanted) {
  struct Case {
    const char* name;
    std::vector<PixelSize> frames;
    int wanted;
    std::size_t chosen;
  };
  const Case cases[] = {
      {"exact", {{16, 16}, {32, 32}, {48, 48}}, 32, 1},
      {"nearest below", {{16, 16}, {48, 48}}, 24, 0},
      {"nearest above", {{16, 16}, {32, 32}}, 30, 1},
      {"a tie goes to the larger", {{16, 16}, {32, 32}}, 24, 1},
      {"the larger side counts", {{8, 32}, {20, 20}}, 30, 0},
      {"a frame beyond 256 is never chosen", {{257, 257}, {16, 16}}, 300, 1},
      {"nothing that fits", {{257, 1}, {0, 16}}, 16, 2},
      {"no frames", {}, 16, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NearestFrame(c.frames, c.wanted), c.chosen);
  }
}

TEST(IconScale, AnImageFitsItsSquareInProportion) {
  struct Case {
    PixelSize image;
    int box;
    PixelSize fitted;
  };
  const Case cases[] = {
      {{16, 16}, 24, {24, 24}},     {{64, 32}, 16, {16, 8}}, {{32, 64}, 16, {8, 16}},
      {{1000, 1}, 16, {16, 1}},     {{3, 2}, 20, {20, 13}},  {{0, 5}, 16, {0, 0}},
      {{1024, 1024}, 32, {32, 32}},
  };
  for (const Case& c : cases) EXPECT_EQ(FitWithin(c.image, c.box), c.fitted);
}

}  // namespace
}  // namespace querlo::icons
