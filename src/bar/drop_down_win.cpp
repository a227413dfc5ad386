#include "bar/drop_down_win.h"

#include <algorithm>

#include "platform/controls_win.h"
#include "platform/twips.h"
#include "platform/twips_win.h"
#include "platform/ui_win.h"

namespace querlo {

namespace {

// Pixels at 96 DPI, scaled to the bar's.
constexpr int kPadding = 6;          // left and right of an entry's text
constexpr int kSeparatorHeight = 7;  // the gap between the groups, a line in its middle
constexpr int kRowExtra = 4;         // above and below the font in a row
constexpr int kMaxWidthPerBox = 3;   // at most this many times the terms box's width...
constexpr int kMinMaxWidth = 360;    // ...but may always grow this wide

bool RegisterOnce(HINSTANCE instance) {
  WNDCLASSEXA description;
  if (GetClassInfoExA(instance, kDropDownWindowClass, &description)) return true;
  description = WNDCLASSEXA{};
  description.cbSize = sizeof description;
  description.style = CS_DROPSHADOW;
  description.lpfnWndProc = DefWindowProcA;  // the object's procedure takes over at creation
  description.hInstance = instance;
  description.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  description.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  description.lpszClassName = kDropDownWindowClass;
  return RegisterClassExA(&description) != 0;
}

}  // namespace

DropDownWindow::~DropDownWindow() {
  Destroy();
}

void DropDownWindow::Destroy() {
  if (window_ != nullptr) DestroyWindow(window_);
}

bool DropDownWindow::Create(HWND bar, HWND anchor, HFONT font) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  if (!RegisterOnce(instance)) return false;
  bar_ = bar;
  anchor_ = anchor;
  font_ = font;
  dpi_ = DrawingDpi(bar);
  window_ = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kDropDownWindowClass, "",
                            WS_POPUP | WS_BORDER, 0, 0, 1, 1, nullptr, nullptr, instance, nullptr);
  if (window_ == nullptr) return false;
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure));
  MeasureRows();
  return true;
}

void DropDownWindow::SetFont(HFONT font, int dpi) {
  font_ = font;
  dpi_ = dpi;
  if (window_ == nullptr) return;
  MeasureRows();
  FollowAnchor();
  InvalidateRect(window_, nullptr, TRUE);
}

int DropDownWindow::Scaled(int pixels_at_96) const {
  return PixelsAtDpi(pixels_at_96, dpi_);
}

void DropDownWindow::MeasureRows() {
  TEXTMETRICW metrics = {};
  HDC dc = GetDC(window_);
  HGDIOBJ old = SelectObject(dc, font_);
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(window_, dc);
  row_height_ = metrics.tmHeight + Scaled(kRowExtra);
}

// The window's text names the entries, one a line, for the tools that read window texts.
// The texts are in the program's code page, as the terms box gave them: drawn and measured
// through the ANSI calls, which convert from it.
void DropDownWindow::Show(const std::vector<std::string>& first,
                          const std::vector<std::string>& second) {
  if (window_ == nullptr) return;
  rows_ = first;
  rows_.insert(rows_.end(), second.begin(), second.end());
  std::string text;
  for (const std::string& row : rows_) text += (text.empty() ? "" : "\n") + row;
  first_count_ = static_cast<int>(first.size());
  highlight_ = -1;
  pressed_ = -1;
  SetWindowTextA(window_, text.c_str());
  Place();
  InvalidateRect(window_, nullptr, TRUE);
}

void DropDownWindow::Highlight(int index) {
  if (window_ == nullptr || index == highlight_) return;
  highlight_ = index;
  InvalidateRect(window_, nullptr, TRUE);
}

void DropDownWindow::Hide() {
  if (window_ != nullptr) ShowWindow(window_, SW_HIDE);
}

void DropDownWindow::FollowAnchor() {
  if (window_ != nullptr && IsWindowVisible(window_)) Place();
}

// As wide as the terms box, or as the widest entry within reason; under the box, or over it
// in the lower half of the bar's monitor; inside the monitor's work area across; above the
// bar, in the topmost band when the bar is there.
void DropDownWindow::Place() {
  RECT box = {};
  GetWindowRect(anchor_, &box);
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoA(MonitorFromWindow(bar_, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& work = monitor.rcWork;

  const int box_width = box.right - box.left;
  int text_width = 0;
  HDC dc = GetDC(window_);
  HGDIOBJ old = SelectObject(dc, font_);
  for (const std::string& row : rows_) {
    SIZE size = {};
    GetTextExtentPoint32A(dc, row.c_str(), static_cast<int>(row.size()), &size);
    text_width = std::max<int>(text_width, size.cx);
  }
  SelectObject(dc, old);
  ReleaseDC(window_, dc);
  const int border = 2 * GetSystemMetrics(SM_CXBORDER);
  const int most = std::min<int>(std::max(box_width * kMaxWidthPerBox, Scaled(kMinMaxWidth)),
                                 work.right - work.left);
  const int width = std::min(std::max(box_width, text_width + 2 * Scaled(kPadding) + border), most);
  const int height = RowTop(Rows()) + 2 * GetSystemMetrics(SM_CYBORDER);

  const bool lower_half =
      (box.top + box.bottom) / 2 > (monitor.rcMonitor.top + monitor.rcMonitor.bottom) / 2;
  const int top = lower_half ? box.top - height : box.bottom;
  const int left = std::max<int>(work.left, std::min<int>(box.left, work.right - width));
  const bool topmost = (GetWindowLongA(bar_, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  SetWindowPos(window_, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, left, top, width, height,
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// Rows from the top of the inner area; RowTop(Rows()) is the height of them all. The line
// between the groups is drawn only when both have entries.
int DropDownWindow::RowTop(int index) const {
  const bool separator = first_count_ > 0 && first_count_ < Rows();
  return index * row_height_ + (separator && index >= first_count_ ? Scaled(kSeparatorHeight) : 0);
}

int DropDownWindow::RowAt(int y) const {
  for (int i = 0; i < Rows(); ++i) {
    const int top = RowTop(i);
    if (y >= top && y < top + row_height_) return i;
  }
  return -1;
}

void DropDownWindow::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window_, &paint);
  if (dc == nullptr) return;
  RECT inner = {};
  GetClientRect(window_, &inner);
  FillRect(dc, &inner, GetSysColorBrush(COLOR_WINDOW));
  HGDIOBJ old = SelectObject(dc, font_);
  SetBkMode(dc, TRANSPARENT);
  for (int i = 0; i < Rows(); ++i) {
    RECT row = {inner.left, RowTop(i), inner.right, RowTop(i) + row_height_};
    const bool lit = i == highlight_;
    if (lit) FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(lit ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    row.left += Scaled(kPadding);
    row.right -= Scaled(kPadding);
    const std::string& text = rows_[static_cast<std::size_t>(i)];
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &row,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  }
  if (first_count_ > 0 && first_count_ < Rows()) {
    const int middle = RowTop(first_count_) - (Scaled(kSeparatorHeight) + 1) / 2;
    const int line_height = std::max(1, Scaled(1));
    const RECT line = {inner.left + Scaled(kPadding), middle, inner.right - Scaled(kPadding),
                       middle + line_height};
    FillRect(dc, &line, GetSysColorBrush(COLOR_GRAYTEXT));
  }
  SelectObject(dc, old);
  EndPaint(window_, &paint);
}

LRESULT CALLBACK DropDownWindow::Procedure(HWND window, UINT message, WPARAM wparam,
                                           LPARAM lparam) {
  auto* self = reinterpret_cast<DropDownWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    self->window_ = nullptr;
    return DefWindowProcW(window, message, wparam, lparam);
  }
  return Guarded(LRESULT{0}, [&] { return self->OnMessage(message, wparam, lparam); });
}

// A press and a release on the same entry make a click, as on a button. The press neither
// activates the window nor moves the focus: the keyboard stays in the terms box.
LRESULT DropDownWindow::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  const int y = static_cast<short>(HIWORD(lparam));
  switch (message) {
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_LBUTTONDOWN:
      pressed_ = RowAt(y);
      return 0;
    case WM_LBUTTONUP: {
      const int row = RowAt(y);
      const bool click = row >= 0 && row == pressed_;
      pressed_ = -1;
      if (click && on_click) on_click(row);
      return 0;
    }
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // Paint fills it all
    case kDpiChangedMessage:
      return 0;  // the bar hands down its font and DPI, and the anchor decides the place
    case WM_SETCURSOR:
      if (ShowWaitCursorIfOn()) return TRUE;
      break;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wparam, lparam);
}

}  // namespace querlo
