// The screen's and a window's DPI on Windows.
#pragma once

#include <windows.h>

namespace querlo {

// WM_DPICHANGED (Windows 8.1 and later), which the headers name only for a program that needs
// Windows 7 or later: the DPI in both words of wParam, the suggested outer rectangle in lParam.
constexpr UINT kDpiChangedMessage = 0x02E0;

// 1440 divided by the screen's logical dots per inch (GetDeviceCaps LOGPIXELSX / LOGPIXELSY);
// 15, the value at 96 DPI, when the screen cannot be asked.
double ScreenTwipsPerPixelX();
double ScreenTwipsPerPixelY();

// The system's DPI: the primary monitor's when the program started (96 when it cannot be asked).
int SystemDpi();

// The DPI of the monitor a window shows on, from GetDpiForWindow; the system's on Windows that
// lack it (before 10 version 1607), or for a window that is gone.
int WindowDpi(HWND window);

}  // namespace querlo
