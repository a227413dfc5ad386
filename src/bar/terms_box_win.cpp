/*
 * Handles the edit control's messages: it notes where the focus goes and offers plain Up and Down
 * to on_key_down, then passes on whatever was not taken.
 */
#include "bar/terms_box_win.h"

#include "platform/ui_win.h"

namespace querlo {

namespace {

bool PlainKey() {
  // GetKeyState is negative while a key is down.
  return GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0 && GetKeyState(VK_SHIFT) >= 0;
}

}  // namespace

LRESULT TermsBox::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_KILLFOCUS) focus_taker_ = reinterpret_cast<HWND>(wparam);
  if (message == WM_KEYDOWN && (wparam == VK_UP || wparam == VK_DOWN) && on_key_down &&
      PlainKey()) {
    const int key = static_cast<int>(wparam);
    if (Guarded(false, [&] { return on_key_down(key); })) return 0;
  }
  return CallOriginal(message, wparam, lparam);
}

}  // namespace querlo
