#include "platform/widget_win.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/twips.h"
#include "platform/twips_win.h"
#include "platform/ui_win.h"
#include "platform/wide_text_win.h"

namespace querlo {

namespace {

constexpr const char* kObjectProperty = "Querlo.Widget";
constexpr const char* kDpiProperty = "Querlo.Dpi";

}  // namespace

HWND CreateChild(HWND parent, const char* window_class, const std::string& text, DWORD style,
                 DWORD ex_style, int id, const TwipsPlace& place, int extra_height, HFONT font) {
  HWND child = CreateWindowExA(
      ex_style, window_class, text.c_str(), WS_CHILD | style, PixelsIn(parent, place.left),
      PixelsIn(parent, place.top), PixelsIn(parent, place.width),
      PixelsIn(parent, place.height) + extra_height, parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
  if (child != nullptr && font != nullptr) {
    SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  return child;
}

int PixelsX(int twips) {
  return TwipsToPixels(twips, ScreenTwipsPerPixelX());
}

int PixelsY(int twips) {
  return TwipsToPixels(twips, ScreenTwipsPerPixelY());
}

int TwipsX(int pixels) {
  return PixelsToTwips(pixels, ScreenTwipsPerPixelX());
}

int TwipsY(int pixels) {
  return PixelsToTwips(pixels, ScreenTwipsPerPixelY());
}

// The top-level window holds the figure in a property, so that its children, the toolkit's and
// the dialogs' alike, find it without knowing who made it.
int DrawingDpi(HWND window) {
  HWND top = window != nullptr ? GetAncestor(window, GA_ROOT) : nullptr;
  if (top == nullptr) top = window;
  const auto given =
      reinterpret_cast<INT_PTR>(top != nullptr ? GetPropA(top, kDpiProperty) : nullptr);
  return given > 0 ? static_cast<int>(given) : WindowDpi(top);
}

void SetDrawingDpi(HWND top_level, int dpi) {
  if (top_level != nullptr && dpi > 0)
    SetPropA(top_level, kDpiProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(dpi)));
}

int PixelsIn(HWND window, int twips) {
  return TwipsToPixels(twips, TwipsPerPixelFor(DrawingDpi(window)));
}

int TwipsIn(HWND window, int pixels) {
  return PixelsToTwips(pixels, TwipsPerPixelFor(DrawingDpi(window)));
}

bool IsColourValue(Colour colour) {
  return (colour & 0xFF000000u) == 0 || (colour >= 0x80000000u && colour <= 0x8000001Eu);
}

COLORREF ToColorRef(Colour colour) {
  if (colour & 0x80000000u) return GetSysColor(static_cast<int>(colour & 0xFFu));
  return static_cast<COLORREF>(colour);
}

RECT PlacePixels(HWND window) {
  RECT place = {0, 0, 0, 0};
  if (window == nullptr || !GetWindowRect(window, &place)) return RECT{0, 0, 0, 0};
  if (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) {
    MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&place), 2);
  }
  return place;
}

// A combo box takes the height it is given as its closed field plus its opened list; passing
// its present (closed) height keeps the opened list's height as it was.
bool MoveEdge(HWND window, Edge edge, int pixels) {
  if (window == nullptr) return false;
  const RECT place = PlacePixels(window);
  int x = place.left, y = place.top;
  int cx = place.right - place.left, cy = place.bottom - place.top;
  switch (edge) {
    case Edge::kLeft:
      x = pixels;
      break;
    case Edge::kTop:
      y = pixels;
      break;
    case Edge::kWidth:
      cx = pixels;
      break;
    case Edge::kHeight:
      cy = pixels;
      break;
  }
  return SetWindowPos(window, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE) != FALSE;
}

// Read wide and converted: the ANSI length of a text is not promised to be its length in the
// code page's bytes (a CJK character takes three in UTF-8), so a buffer sized by it may cut
// the text short.
std::string WindowText(HWND window) {
  if (window == nullptr) return std::string();
  const int length = GetWindowTextLengthW(window);
  if (length <= 0) return std::string();
  std::wstring buffer(static_cast<std::size_t>(length) + 1, L'\0');
  const int got = GetWindowTextW(window, &buffer[0], length + 1);
  return AnsiFromWide(std::wstring_view(buffer.data(), static_cast<std::size_t>(std::max(got, 0))));
}

// Win32Font

Win32Font::~Win32Font() {
  Release();
}

void Win32Font::Release() {
  if (font_ != nullptr) DeleteObject(font_);
  font_ = nullptr;
}

Win32Font::Win32Font(Win32Font&& other) noexcept : font_(other.font_) {
  other.font_ = nullptr;
}

Win32Font& Win32Font::operator=(Win32Font&& other) noexcept {
  if (this != &other) {
    Release();
    font_ = other.font_;
    other.font_ = nullptr;
  }
  return *this;
}

bool Win32Font::Create(const char* face, double points, bool bold, int dpi) {
  Release();
  const int height = -FontPixels(points, dpi);
  font_ = CreateFontA(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                      DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                      DEFAULT_PITCH | FF_SWISS, face);
  return font_ != nullptr;
}

bool Win32Font::CreateBoldOf(HFONT font) {
  Release();
  LOGFONTA description;
  if (font == nullptr || GetObjectA(font, sizeof description, &description) == 0) return false;
  description.lfWeight = FW_BOLD;
  font_ = CreateFontIndirectA(&description);
  return font_ != nullptr;
}

// SubclassedWindow

SubclassedWindow::~SubclassedWindow() {
  if (hwnd_ != nullptr) DestroyWindow(hwnd_);
}

void SubclassedWindow::SetFont(HFONT font) {
  if (hwnd_ != nullptr) SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

SubclassedWindow* SubclassedWindow::Of(HWND window) {
  return window != nullptr ? static_cast<SubclassedWindow*>(GetPropA(window, kObjectProperty))
                           : nullptr;
}

HBRUSH SubclassedWindow::CtlColour(HDC) {
  return nullptr;
}

bool SubclassedWindow::DrawItem(const DRAWITEMSTRUCT&) {
  return false;
}

// Subclassed wide, like the message loop (see DispatchOne): only the key and mouse messages are
// looked at here, and every other message reaches the control unconverted.
void SubclassedWindow::Attach(HWND window) {
  hwnd_ = window;
  SetPropA(window, kObjectProperty, this);
  original_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure)));
}

void SubclassedWindow::Detach() {
  if (hwnd_ == nullptr) return;
  SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
  RemovePropA(hwnd_, kObjectProperty);
  RemovePropA(hwnd_, kDpiProperty);  // a form's; none on a control
  hwnd_ = nullptr;
}

LRESULT SubclassedWindow::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  return CallOriginal(message, wparam, lparam);
}

LRESULT SubclassedWindow::CallOriginal(UINT message, WPARAM wparam, LPARAM lparam) {
  return CallWindowProcW(original_, hwnd_, message, wparam, lparam);
}

LRESULT CALLBACK SubclassedWindow::Procedure(HWND window, UINT message, WPARAM wparam,
                                             LPARAM lparam) {
  SubclassedWindow* self = Of(window);
  if (self == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  if (message == WM_NCDESTROY) {
    const WNDPROC original = self->original_;
    self->Detach();
    return CallWindowProcW(original, window, message, wparam, lparam);
  }
  return Guarded<LRESULT>(0, [&] { return self->OnMessage(message, wparam, lparam); });
}

}  // namespace querlo
