// The screen's twips per pixel on Windows.
#pragma once

namespace querlo {

// 1440 divided by the screen's logical dots per inch (GetDeviceCaps LOGPIXELSX / LOGPIXELSY);
// 15, the value at 96 DPI, when the screen cannot be asked.
double ScreenTwipsPerPixelX();
double ScreenTwipsPerPixelY();

}  // namespace querlo
