// Win32List's rows, which it draws itself: the measuring, the icon column and the text, with
// the highlight and the focus rectangle where a plain list draws them.
#include <algorithm>
#include <string>

#include "platform/list_win.h"
#include "platform/twips.h"

namespace querlo {

namespace {

// The font selected into a DC for as long as the scope lasts.
class SelectedFont {
 public:
  SelectedFont(HDC dc, HFONT font)
      : dc_(dc), old_(font != nullptr ? SelectObject(dc, font) : nullptr) {}
  ~SelectedFont() {
    if (old_ != nullptr) SelectObject(dc_, old_);
  }
  SelectedFont(const SelectedFont&) = delete;
  SelectedFont& operator=(const SelectedFont&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

HFONT FontOf(HWND window) {
  return reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
}

int TextHeight(HWND window) {
  HDC dc = GetDC(window);
  if (dc == nullptr) return 0;
  TEXTMETRICW metrics = {};
  {
    const SelectedFont font(dc, FontOf(window));
    if (!GetTextMetricsW(dc, &metrics)) metrics.tmHeight = 0;
  }
  ReleaseDC(window, dc);
  return metrics.tmHeight;
}

// Wide, for the reason WindowText gives: the row shows what the list holds.
std::wstring RowText(HWND list, UINT index) {
  const LRESULT length = SendMessageW(list, CB_GETLBTEXTLEN, index, 0);
  if (length == CB_ERR || length <= 0) return std::wstring();
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const LRESULT got = SendMessageW(list, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(&text[0]));
  text.resize(got == CB_ERR || got < 0 ? 0 : static_cast<std::size_t>(got));
  return text;
}

}  // namespace

int Win32List::IconSize() const {
  return PixelsAtDpi(kIconPixels, DrawingDpi(hwnd()));
}

// The list's rows only: the closed field keeps the height the box gives it for its font, so
// that the bar's layouts, made for that height, stay as they are.
void Win32List::MeasureRows() {
  if (hwnd() == nullptr) return;
  int height = TextHeight(hwnd());
  if (IconsShown()) height = std::max(height, IconSize());
  if (height > 0) SendMessageW(hwnd(), CB_SETITEMHEIGHT, 0, height);
}

int Win32List::RowsShown() const {
  constexpr int kMostShown = 30;  // the common controls' own number of rows dropped
  COMBOBOXINFO info = {};
  info.cbSize = sizeof info;
  RECT client = {};
  const LRESULT row = hwnd() != nullptr ? SendMessageW(hwnd(), CB_GETITEMHEIGHT, 0, 0) : 0;
  if (row <= 0 || !GetComboBoxInfo(hwnd(), &info) || info.hwndList == nullptr ||
      !GetClientRect(info.hwndList, &client) || client.bottom <= row)
    return kMostShown;
  return std::max(1, static_cast<int>(client.bottom / row));
}

void Win32List::RowIconsChanged() {
  MeasureRows();
  RedrawRows();
}

void Win32List::RedrawRows() {
  if (hwnd() == nullptr) return;
  InvalidateRect(hwnd(), nullptr, FALSE);
  COMBOBOXINFO info = {};
  info.cbSize = sizeof info;
  if (GetComboBoxInfo(hwnd(), &info) && info.hwndList != nullptr)
    InvalidateRect(info.hwndList, nullptr, FALSE);
}

// The closed field has its icon too; where it is lower than an icon, the icon is made to fit.
bool Win32List::DrawItem(const DRAWITEMSTRUCT& item) {
  if (item.CtlType != ODT_COMBOBOX) return false;
  HDC dc = item.hDC;
  const RECT row = item.rcItem;
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  FillRect(dc, &row, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  const int dpi = DrawingDpi(hwnd());
  int left = row.left + PixelsAtDpi(kIconMargin, dpi);
  const bool has_row = item.itemID != static_cast<UINT>(-1);
  if (IconsShown()) {
    const int size = std::min(IconSize(), static_cast<int>(row.bottom - row.top));
    const int top = row.top + (row.bottom - row.top - size) / 2;
    const RECT box = {left, top, left + size, top + size};
    if (has_row && draw_icon) draw_icon(dc, static_cast<int>(item.itemID), box);
    left += IconSize() + PixelsAtDpi(kIconGap, dpi);
  }
  if (has_row) {
    const SelectedFont font(dc, FontOf(hwnd()));
    const int mode = SetBkMode(dc, TRANSPARENT);
    const COLORREF colour =
        SetTextColor(dc, GetSysColor((item.itemState & ODS_DISABLED) ? COLOR_GRAYTEXT
                                     : selected                      ? COLOR_HIGHLIGHTTEXT
                                                                     : COLOR_WINDOWTEXT));
    const std::wstring text = RowText(hwnd(), item.itemID);
    RECT place = {left, row.top, row.right, row.bottom};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &place,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    SetTextColor(dc, colour);
    SetBkMode(dc, mode);
  }
  if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) DrawFocusRect(dc, &row);
  return true;
}

}  // namespace querlo
