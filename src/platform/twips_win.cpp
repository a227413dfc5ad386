/*
 * Reads one axis's dots per inch from the screen's device context and converts them with
 * TwipsPerPixelFor.
 */
#include "platform/twips_win.h"

#include <windows.h>

#include "platform/twips.h"

namespace querlo {

namespace {

double ScreenTwipsPerPixel(int index) {
  HDC screen = GetDC(nullptr);
  // A dpi of 0 selects TwipsPerPixelFor's fallback, 15.
  if (screen == nullptr) return TwipsPerPixelFor(0);
  const int dpi = GetDeviceCaps(screen, index);
  ReleaseDC(nullptr, screen);
  return TwipsPerPixelFor(dpi);
}

}  // namespace

double ScreenTwipsPerPixelX() {
  return ScreenTwipsPerPixel(LOGPIXELSX);
}

double ScreenTwipsPerPixelY() {
  return ScreenTwipsPerPixel(LOGPIXELSY);
}

}  // namespace querlo
