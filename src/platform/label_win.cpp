#include "platform/label_win.h"

#include <cstdlib>
#include <string>
#include <utility>

namespace querlo {

namespace {

int ButtonCode(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      return kLeftButton;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      return kRightButton;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
      return kMiddleButton;
    default:
      return 0;
  }
}

}  // namespace

bool Win32Label::Create(HWND parent, int id, const std::string& caption, const TwipsPlace& place,
                        HFONT font) {
  // One line, centred both ways, cut short with an ellipsis: the label is one line high, so a
  // wrapped second line would be lost without a sign. SS_NOPREFIX: a description may hold "&",
  // which is shown as it stands.
  HWND window = CreateChild(
      parent, "STATIC", caption,
      WS_VISIBLE | SS_CENTER | SS_CENTERIMAGE | SS_ENDELLIPSIS | SS_NOTIFY | SS_NOPREFIX,
      WS_EX_STATICEDGE, id, place, 0, font);
  if (window == nullptr) return false;
  font_ = font;
  bold_font_.CreateBoldOf(font);
  Attach(window);
  return true;
}

Win32Label::~Win32Label() {
  if (hwnd() != nullptr) DestroyWindow(hwnd());
  if (brush_ != nullptr) DeleteObject(brush_);
}

std::string Win32Label::Text() const {
  return WindowText(hwnd());
}

void Win32Label::SetText(const std::string& text) {
  SetWindowTextA(hwnd(), text.c_str());
}

bool Win32Label::SetBackColour(Colour colour) {
  if (!IsColourValue(colour)) return false;
  back_ = colour;
  InvalidateRect(hwnd(), nullptr, TRUE);
  return true;
}

bool Win32Label::SetForeColour(Colour colour) {
  if (!IsColourValue(colour)) return false;
  fore_ = colour;
  InvalidateRect(hwnd(), nullptr, TRUE);
  return true;
}

void Win32Label::SetBold(bool bold) {
  bold_ = bold;
  HFONT font = bold && bold_font_.handle() != nullptr ? bold_font_.handle() : font_;
  SendMessageA(hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

// The old bold font goes only once the label shows the new one.
void Win32Label::SetFont(HFONT font) {
  Win32Font old = std::move(bold_font_);
  font_ = font;
  bold_font_.CreateBoldOf(font);
  SetBold(bold_);
}

void Win32Label::Refresh() {
  RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// The brush follows the colour as the system paints it now, so a system colour that the user
// changes is followed at the next repaint.
HBRUSH Win32Label::CtlColour(HDC dc) {
  const COLORREF back = ToColorRef(back_);
  if (brush_ == nullptr || brush_colour_ != back) {
    if (brush_ != nullptr) DeleteObject(brush_);
    brush_ = CreateSolidBrush(back);
    brush_colour_ = back;
  }
  SetTextColor(dc, ToColorRef(fore_));
  SetBkColor(dc, back);
  SetBkMode(dc, OPAQUE);
  return brush_;
}

// Measured from press to press on the screen, as the system measures a double-click, so that
// a first press that dragged the bar away does not pair with the next one.
bool Win32Label::IsSecondPress(UINT message) {
  const DWORD time = static_cast<DWORD>(GetMessageTime());
  const DWORD position = GetMessagePos();
  const POINT point = {static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
  const bool second = message == WM_LBUTTONDBLCLK ||
                      (pressed_ && time - press_time_ <= GetDoubleClickTime() &&
                       std::abs(point.x - press_point_.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                       std::abs(point.y - press_point_.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2);
  pressed_ = !second;
  press_time_ = time;
  press_point_ = point;
  return second;
}

LRESULT Win32Label::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (IsSecondPress(message)) {
        if (on_double_click) on_double_click();
      } else if (on_mouse_down) {
        on_mouse_down(kLeftButton);
      }
      return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
      if (on_mouse_down) on_mouse_down(ButtonCode(message));
      return 0;
    default:
      return CallOriginal(message, wparam, lparam);
  }
}

}  // namespace querlo
