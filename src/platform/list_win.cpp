#include "platform/list_win.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/twips.h"
#include "platform/wide_text_win.h"

namespace querlo {

bool Win32List::Create(HWND parent, int id, const TwipsPlace& place, HFONT font,
                       int list_pixels_at_96) {
  list_pixels_at_96_ = list_pixels_at_96;
  HWND window = CreateChild(
      parent, "COMBOBOX", "",
      WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_HASSTRINGS | CBS_OWNERDRAWFIXED,
      0, id, place, PixelsAtDpi(list_pixels_at_96, DrawingDpi(parent)), font);
  if (window == nullptr) return false;
  Attach(window);
  MeasureRows();
  return true;
}

// The box sizes its closed field to the new font itself; the height it is then given is that
// field and the opened list together.
void Win32List::SetFont(HFONT font) {
  SubclassedWindow::SetFont(font);
  MeasureRows();
  const RECT place = PlacePixels(hwnd());
  MoveEdge(hwnd(), Edge::kHeight,
           place.bottom - place.top + PixelsAtDpi(list_pixels_at_96_, DrawingDpi(hwnd())));
}

void Win32List::SetClickHandler(std::function<void()> handler) {
  click_ = std::move(handler);
}

void Win32List::Clear() {
  SendMessageA(hwnd(), CB_RESETCONTENT, 0, 0);
}

void Win32List::Add(const std::string& text) {
  SendMessageA(hwnd(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

int Win32List::Count() const {
  const LRESULT count = SendMessageA(hwnd(), CB_GETCOUNT, 0, 0);
  return count == CB_ERR ? 0 : static_cast<int>(count);
}

// Wide, for the reason WindowText gives.
std::string ListItemText(HWND list, int index) {
  if (index < 0) return std::string();
  const LRESULT length = SendMessageW(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length == CB_ERR || length <= 0) return std::string();
  std::wstring buffer(static_cast<std::size_t>(length) + 1, L'\0');
  const LRESULT got = SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(index),
                                   reinterpret_cast<LPARAM>(&buffer[0]));
  if (got == CB_ERR || got < 0) return std::string();
  return AnsiFromWide(std::wstring_view(buffer.data(), static_cast<std::size_t>(got)));
}

std::string Win32List::Item(int index) const {
  return ListItemText(hwnd(), index);
}

int Win32List::SelectedIndex() const {
  const LRESULT index = SendMessageA(hwnd(), CB_GETCURSEL, 0, 0);
  return index == CB_ERR ? -1 : static_cast<int>(index);
}

bool Win32List::SetSelectedIndex(int index) {
  if (hwnd() == nullptr || index < -1 || index >= Count()) return false;
  SendMessageA(hwnd(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  RaiseClick();
  return true;
}

bool Win32List::SetHeight(int) {
  return false;
}

// A copy runs, so that a handler replaced while it runs finishes as it began.
void Win32List::RaiseClick() {
  const std::function<void()> handler = click_;
  if (handler) handler();
}

void Win32List::RaiseAfterPress(std::function<void()> event) {
  if (pressing_ > 0) {
    after_press_.push_back(std::move(event));
  } else if (event) {
    event();
  }
}

LRESULT Win32List::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  const int key = static_cast<int>(wparam);
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      ++pressing_;
      const LRESULT result = CallOriginal(message, wparam, lparam);
      if (--pressing_ == 0) {
        std::vector<std::function<void()>> events;
        events.swap(after_press_);
        for (const std::function<void()>& event : events) {
          if (event) event();
        }
      }
      return result;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (on_key_down) on_key_down(key);
      return CallOriginal(message, wparam, lparam);
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      const LRESULT result = CallOriginal(message, wparam, lparam);
      if (on_key_up) on_key_up(key);
      return result;
    }
    case WM_KILLFOCUS:
      focus_taker_ = reinterpret_cast<HWND>(wparam);
      return CallOriginal(message, wparam, lparam);
    default:
      return CallOriginal(message, wparam, lparam);
  }
}

}  // namespace querlo
