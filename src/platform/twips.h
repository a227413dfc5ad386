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

// Twips to pixels, rounded half to even, kept within half the range of int so that sums of two
// stay in range.
int TwipsToPixels(std::int32_t twips, double twips_per_pixel);

// Twips to pixels, rounded half to even, as a 16-bit signed value: a result that does not fit,
// or a conversion that cannot be made, gives 0.
std::int16_t TwipsToPixels16(std::int32_t twips, double twips_per_pixel);

// The DPI a window is drawn at: the one Windows gives for the window itself (0 where it cannot,
// before Windows 10 version 1607), else the system's, else 96.
int ChooseDpi(int window_dpi, int system_dpi);

// A length in pixels at 96 DPI, at `dpi`: an icon's side, a padding (16 is 24 at 144).
int PixelsAtDpi(int pixels_at_96, int dpi);

// The height in pixels of a font of `points` at `dpi` (8.25 points: 11 at 96, 16 at 144).
int FontPixels(double points, int dpi);

}  // namespace querlo
