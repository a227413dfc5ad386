#include "platform/twips.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace querlo {

double RoundHalfEven(double value) {
  const double floor = std::floor(value);
  const double diff = value - floor;
  if (diff < 0.5) return floor;
  if (diff > 0.5) return floor + 1;
  // An exact half: 2.5 has the even floor 2 and gives 2; 3.5 has the odd floor 3 and gives 4.
  return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

double TwipsPerPixelFor(int dpi) {
  return dpi > 0 ? 1440.0 / dpi : 15.0;
}

std::int32_t PixelsToTwips(std::int32_t pixels, double twips_per_pixel) {
  const double twips = RoundHalfEven(pixels * twips_per_pixel);
  // Negated so that NaN, which fails both comparisons, gives 0 as well.
  if (!(twips >= std::numeric_limits<std::int32_t>::min() &&
        twips <= std::numeric_limits<std::int32_t>::max()))
    return 0;
  return static_cast<std::int32_t>(twips);
}

int TwipsToPixels(std::int32_t twips, double twips_per_pixel) {
  if (!(twips_per_pixel > 0)) return 0;
  const double pixels = RoundHalfEven(twips / twips_per_pixel);
  return static_cast<int>(
      std::clamp(pixels, static_cast<double>(INT_MIN / 2), static_cast<double>(INT_MAX / 2)));
}

std::int16_t TwipsToPixels16(std::int32_t twips, double twips_per_pixel) {
  if (!(twips_per_pixel > 0)) return 0;
  const double pixels = RoundHalfEven(twips / twips_per_pixel);
  if (pixels < std::numeric_limits<std::int16_t>::min() ||
      pixels > std::numeric_limits<std::int16_t>::max())
    return 0;
  return static_cast<std::int16_t>(pixels);
}

int ChooseDpi(int window_dpi, int system_dpi) {
  if (window_dpi > 0) return window_dpi;
  return system_dpi > 0 ? system_dpi : 96;
}

int PixelsAtDpi(int pixels_at_96, int dpi) {
  return static_cast<int>(RoundHalfEven(static_cast<double>(pixels_at_96) * dpi / 96.0));
}

int FontPixels(double points, int dpi) {
  return static_cast<int>(RoundHalfEven(points * dpi / 72.0));
}

}  // namespace querlo
