// Twips (1440 to the inch) and pixels.
#pragma once

#include <cstdint>

namespace querlo {

// Nearest whole number, an exact half to the even neighbour.
double RoundHalfEven(double value);

// Twips per pixel for a screen of `dpi` dots per inch (15 at 96 DPI).
double TwipsPerPixelFor(int dpi);

// Pixels to twips, rounded half to even.
std::int32_t PixelsToTwips(std::int32_t pixels, double twips_per_pixel);

// Twips to pixels, rounded half to even, as a 16-bit signed value: a result that does not fit,
// or a conversion that cannot be made, gives 0.
std::int16_t TwipsToPixels16(std::int32_t twips, double twips_per_pixel);

}  // namespace querlo
