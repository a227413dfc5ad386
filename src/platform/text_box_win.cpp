#include "platform/text_box_win.h"

#include <algorithm>
#include <string>
#include <vector>

namespace querlo {

bool Win32Text::Create(HWND parent, int id, const TwipsPlace& place, HFONT font) {
  HWND window = CreateChild(parent, "EDIT", "", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                            WS_EX_CLIENTEDGE, id, place, 0, font);
  if (window == nullptr) return false;
  Attach(window);
  return true;
}

std::string Win32Text::Text() const {
  return WindowText(hwnd());
}

// Set wide, as the box is subclassed wide; the text is in the code page that Text() gives
// (a text read from the box, or kept from it, comes back exactly).
void Win32Text::SetText(const std::string& text) {
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
  std::vector<wchar_t> wide(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
  if (length > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), length);
  SetWindowTextW(hwnd(), wide.data());
}

void Win32Text::Select(int start, int length) {
  SendMessageA(hwnd(), EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(start + length));
}

bool Win32Text::SetFocus() {
  if (hwnd() == nullptr) return false;
  ::SetFocus(hwnd());
  return GetFocus() == hwnd();
}

}  // namespace querlo
