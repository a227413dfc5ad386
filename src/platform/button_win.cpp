/*
 * Builds the push button on a child window of the system's BUTTON class, attached only once that
 * window exists.
 */
#include "platform/button_win.h"

#include <string>

namespace querlo {

bool Win32Button::Create(HWND parent, int id, const std::string& caption, const TwipsPlace& place,
                         HFONT font) {
  HWND window = CreateChild(parent, "BUTTON", caption, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0,
                            id, place, 0, font);
  if (window == nullptr) return false;
  Attach(window);
  return true;
}

void Win32Button::SetDefault(bool is_default) {
  default_ = is_default;
  // TRUE makes the button redraw at once, so its look follows the change.
  SendMessageA(hwnd(), BM_SETSTYLE, is_default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

}  // namespace querlo
