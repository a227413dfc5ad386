/*
 * Works in whole numbers on sizes alone, with no state and no pixels: NearestFrame gives an index
 * into the caller's list, FitWithin the size drawn inside a square.
 */
#include "icons/icon_scale.h"

#include <algorithm>
#include <cstdlib>

namespace querlo::icons {

namespace {

bool Fits(const PixelSize& size) {
  return size.width > 0 && size.height > 0 && size.width <= kMostIconPixels &&
         size.height <= kMostIconPixels;
}

}  // namespace

std::size_t NearestFrame(const std::vector<PixelSize>& frames, int wanted) {
  std::size_t best = frames.size();
  int best_side = 0;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (!Fits(frames[i])) continue;
    const int side = std::max(frames[i].width, frames[i].height);
    const int distance = std::abs(side - wanted);
    const int best_distance = std::abs(best_side - wanted);
    // The first frame that fits is taken at any distance, since best_side is still 0 then. For 24
    // wanted, sides 16 and 32 are both 8 away and 32 wins.
    if (best == frames.size() || distance < best_distance ||
        (distance == best_distance && side > best_side)) {
      best = i;
      best_side = side;
    }
  }
  return best;
}

PixelSize FitWithin(PixelSize image, int box) {
  if (image.width <= 0 || image.height <= 0 || box <= 0) return {};
  if (image.width >= image.height) {
    // Half the divisor is added to round to nearest; a 200 by 3 image in 16 gives 148 / 200 = 0,
    // raised to 1.
    const long long height =
        (static_cast<long long>(image.height) * box + image.width / 2) / image.width;
    return {box, std::max(1, static_cast<int>(height))};
  }
  const long long width =
      (static_cast<long long>(image.width) * box + image.height / 2) / image.height;
  return {std::max(1, static_cast<int>(width)), box};
}

}  // namespace querlo::icons
