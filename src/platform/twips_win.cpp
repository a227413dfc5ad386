#include "platform/twips_win.h"

#include "platform/twips.h"

namespace querlo {

namespace {

int ScreenDpi(int index) {
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return 0;
  const int dpi = GetDeviceCaps(screen, index);
  ReleaseDC(nullptr, screen);
  return dpi;
}

using GetDpiForWindowCall = UINT(WINAPI*)(HWND);

// Looked up once, at run time: the program also runs on Windows whose user32 lacks it, and a
// static import would stop it from loading there.
GetDpiForWindowCall GetDpiForWindowEntry() {
  static const GetDpiForWindowCall entry = [] {
    HMODULE user32 = GetModuleHandleA("user32.dll");
    FARPROC found = user32 != nullptr ? GetProcAddress(user32, "GetDpiForWindow") : nullptr;
    return reinterpret_cast<GetDpiForWindowCall>(reinterpret_cast<void (*)()>(found));
  }();
  return entry;
}

}  // namespace

double ScreenTwipsPerPixelX() {
  return TwipsPerPixelFor(ScreenDpi(LOGPIXELSX));
}

double ScreenTwipsPerPixelY() {
  return TwipsPerPixelFor(ScreenDpi(LOGPIXELSY));
}

int SystemDpi() {
  return ChooseDpi(0, ScreenDpi(LOGPIXELSY));
}

int WindowDpi(HWND window) {
  const GetDpiForWindowCall get = GetDpiForWindowEntry();
  const int own = get != nullptr && window != nullptr ? static_cast<int>(get(window)) : 0;
  return ChooseDpi(own, ScreenDpi(LOGPIXELSY));
}

}  // namespace querlo
