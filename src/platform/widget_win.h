// What the toolkit's Win32 widgets share: twips and DPI conversions, colours, places, fonts,
// and the subclassed window that every widget is.
#pragma once

#include <windows.h>
// windows.h maps MessageBox to MessageBoxA, which would rename the toolkit's method in every
// file that sees both headers.
#undef MessageBox

#include <functional>
#include <string>
#include <vector>

#include "platform/toolkit.h"

namespace querlo {

struct TwipsPlace {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// Conversions with the screen's twips per pixel.
int PixelsX(int twips);
int PixelsY(int twips);
int TwipsX(int pixels);
int TwipsY(int pixels);

// The DPI a window and its children are drawn at: the one its top-level window was last given
// (SetDrawingDpi, from WM_DPICHANGED), else that of the monitor it shows on. Kept apart from
// GetDpiForWindow, which may not have caught up while WM_DPICHANGED is being handled.
int DrawingDpi(HWND window);
void SetDrawingDpi(HWND top_level, int dpi);
// Conversions at a window's drawing DPI, the same across and down.
int PixelsIn(HWND window, int twips);
int TwipsIn(HWND window, int pixels);

// A colour value: 0x00BBGGRR, or 0x80000000 plus a system colour index (0 to 30).
bool IsColourValue(Colour colour);
COLORREF ToColorRef(Colour colour);  // a system colour as the system paints it now

// A window's place in pixels: a child's within its parent's client area, a top-level window's
// on the screen. All zero for a window that is gone.
RECT PlacePixels(HWND window);
enum class Edge { kLeft, kTop, kWidth, kHeight };
// Moves one edge, or changes one size, keeping the other three values; false when it fails.
bool MoveEdge(HWND window, Edge edge, int pixels);

// A window's text.
std::string WindowText(HWND window);

// A child window of a system class, placed in twips at its parent's DPI; `extra_height` pixels
// are added below (a combo box's opened list). The font is set without a redraw.
HWND CreateChild(HWND parent, const char* window_class, const std::string& text, DWORD style,
                 DWORD ex_style, int id, const TwipsPlace& place, int extra_height, HFONT font);

class Win32Font {
 public:
  Win32Font() = default;
  ~Win32Font();
  Win32Font(const Win32Font&) = delete;
  Win32Font& operator=(const Win32Font&) = delete;
  // Takes the other's font; its own goes.
  Win32Font(Win32Font&& other) noexcept;
  Win32Font& operator=(Win32Font&& other) noexcept;
  // A face at a size in points for `dpi` (8.25 points: 11 pixels at 96).
  bool Create(const char* face, double points, bool bold, int dpi);
  bool CreateBoldOf(HFONT font);  // the same face and size, bold
  HFONT handle() const { return font_; }

 private:
  void Release();
  HFONT font_ = nullptr;
};

// A window whose messages reach OnMessage before its own window procedure. Detaches itself
// when the window is destroyed; destroys the window when the object goes first.
class SubclassedWindow {
 public:
  virtual ~SubclassedWindow();
  SubclassedWindow() = default;
  SubclassedWindow(const SubclassedWindow&) = delete;
  SubclassedWindow& operator=(const SubclassedWindow&) = delete;

  HWND hwnd() const { return hwnd_; }
  static SubclassedWindow* Of(HWND window);  // null for a window that is not one of these
  // The parent's WM_CTLCOLOR* answer for this control: a brush, or null for the default.
  virtual HBRUSH CtlColour(HDC dc);
  virtual bool IsDefaultButton() const { return false; }
  // A new font (the window moved to another DPI), redrawn at once. The caller keeps the font
  // alive while the control uses it.
  virtual void SetFont(HFONT font);
  // The parent's WM_DRAWITEM for this control; false when it draws nothing itself.
  virtual bool DrawItem(const DRAWITEMSTRUCT& item);

 protected:
  void Attach(HWND window);
  virtual LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT CallOriginal(UINT message, WPARAM wparam, LPARAM lparam);

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  void Detach();
  HWND hwnd_ = nullptr;
  WNDPROC original_ = nullptr;
};

template <class Base>
class Win32Widget : public Base, public SubclassedWindow {
 public:
  WindowHandle Handle() const override { return reinterpret_cast<WindowHandle>(hwnd()); }
  int Left() const override { return TwipsIn(hwnd(), PlacePixels(hwnd()).left); }
  int Top() const override { return TwipsIn(hwnd(), PlacePixels(hwnd()).top); }
  int Width() const override {
    const RECT place = PlacePixels(hwnd());
    return TwipsIn(hwnd(), place.right - place.left);
  }
  int Height() const override {
    const RECT place = PlacePixels(hwnd());
    return TwipsIn(hwnd(), place.bottom - place.top);
  }
  bool SetLeft(int twips) override {
    return MoveEdge(hwnd(), Edge::kLeft, PixelsIn(hwnd(), twips));
  }
  bool SetTop(int twips) override { return MoveEdge(hwnd(), Edge::kTop, PixelsIn(hwnd(), twips)); }
  bool SetWidth(int twips) override {
    return twips >= 0 && MoveEdge(hwnd(), Edge::kWidth, PixelsIn(hwnd(), twips));
  }
  bool SetHeight(int twips) override {
    return twips >= 0 && MoveEdge(hwnd(), Edge::kHeight, PixelsIn(hwnd(), twips));
  }
  bool Visible() const override {
    return hwnd() != nullptr && (GetWindowLongA(hwnd(), GWL_STYLE) & WS_VISIBLE) != 0;
  }
  void SetVisible(bool visible) override {
    if (hwnd() != nullptr) ShowWindow(hwnd(), visible ? SW_SHOWNA : SW_HIDE);
  }
};

}  // namespace querlo
