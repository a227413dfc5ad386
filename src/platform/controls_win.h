// The toolkit's widgets as raw Win32 windows: a borderless top-level form, a list-only combo
// box, a label, a text box and push buttons. Each object owns its window and sees its messages
// first (it subclasses the control); the events that the program handles leave through
// std::function members, which the owner of the window routes to its controller.
//
// Places are twips: a child's within its parent's inner area, a top-level window's on the
// screen. They convert at the scale of the window's top-level window, from the DPI of the
// monitor it shows on (see DrawingDpi). A setter converts to whole pixels (rounding half to
// even), so a value read back may differ from the one set.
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

// A window's text, and a combo box's item (empty for an index it does not hold).
std::string WindowText(HWND window);
std::string ListItemText(HWND list, int index);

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

// A drop-down list of style "list only" (CBS_DROPDOWNLIST). Its window is only as high as the
// closed field, which its font decides; the opened list's height is given at creation, in
// pixels at 96 DPI, and follows the DPI.
//
// It draws its rows itself, with the strings kept (CBS_OWNERDRAWFIXED | CBS_HASSTRINGS), so
// that every message on its items works as on a plain list: a row may show an icon before its
// text, which its owner draws (draw_icon). The rows are as high as the font, and at least as
// high as an icon while icons show.
class Win32List : public Win32Widget<ListControl> {
 public:
  // An icon's side at 96 DPI, and its margins: before it, and between it and the text.
  static constexpr int kIconPixels = 16;
  static constexpr int kIconMargin = 2;
  static constexpr int kIconGap = 4;

  bool Create(HWND parent, int id, const TwipsPlace& place, HFONT font, int list_pixels_at_96);
  void SetFont(HFONT font) override;  // and the opened list's height at the present DPI
  void SetClickHandler(std::function<void()> handler) override;
  void Clear() override;
  void Add(const std::string& text) override;
  int Count() const override;
  std::string Item(int index) const override;
  int SelectedIndex() const override;
  // CB_SETCURSEL, then the click handler at once: a selection by code is a click.
  bool SetSelectedIndex(int index) override;
  bool SetHeight(int twips) override;  // refused: the height follows the font
  // The parent's CBN_SELCHANGE: a selection by the user.
  void RaiseClick();
  // Runs `event` now, or, while the list is handling a mouse press, as soon as it has: a focus
  // handler that lets pending events run would otherwise run the press's release before the
  // list has taken the mouse for it, and the list would keep the mouse captured.
  void RaiseAfterPress(std::function<void()> event);

  // Whether icons show (rows_have_icons), or their rows' height changed: measured again, drawn
  // again.
  void RowIconsChanged() override;
  // Some icons have changed: the closed field and the opened rows are drawn again, the
  // selection and the highlight as they are.
  void RedrawRows();
  bool DrawItem(const DRAWITEMSTRUCT& item) override;
  // An icon's side at the list's present DPI.
  int IconSize() const;

  // Whether the rows have an icon column; none (the rows show their texts only) when unset.
  std::function<bool()> rows_have_icons;
  // Draws the icon of row `index` (the closed field's: the selected row's) into `box`.
  std::function<void(HDC dc, int index, const RECT& box)> draw_icon;

  std::function<void(int key)> on_key_down;  // before the list acts on the key
  std::function<void(int key)> on_key_up;    // after it
  // The window that took the focus at the last WM_KILLFOCUS (null: another thread's), for
  // the CBN_KILLFOCUS that it sends.
  HWND focus_taker() const { return focus_taker_; }

 protected:
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  bool IconsShown() const { return rows_have_icons && rows_have_icons(); }
  void MeasureRows();
  std::function<void()> click_;
  int list_pixels_at_96_ = 0;
  int pressing_ = 0;
  std::vector<std::function<void()>> after_press_;
  HWND focus_taker_ = nullptr;
};

// A label: centred text, a thin sunken border, its own colours. Its mouse presses are
// reported with button codes (1 left, 2 right, 4 middle); a second left press within the
// double-click time and distance is a double-click, even when the first press started a drag
// whose move loop swallowed the system's own double-click.
class Win32Label : public Win32Widget<LabelControl> {
 public:
  bool Create(HWND parent, int id, const std::string& caption, const TwipsPlace& place, HFONT font);
  std::string Text() const override;
  void SetText(const std::string& text) override;
  Colour BackColour() const override { return back_; }
  Colour ForeColour() const override { return fore_; }
  bool SetBackColour(Colour colour) override;
  bool SetForeColour(Colour colour) override;
  void SetBold(bool bold) override;
  void Refresh() override;
  HBRUSH CtlColour(HDC dc) override;
  void SetFont(HFONT font) override;  // bold or not, as it was
  ~Win32Label() override;

  std::function<void(int button)> on_mouse_down;
  std::function<void()> on_double_click;

 protected:
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  bool IsSecondPress(UINT message);

  HFONT font_ = nullptr;
  Win32Font bold_font_;
  bool bold_ = false;
  Colour back_ = 0x8000000Fu;  // button face
  Colour fore_ = 0x80000012u;  // button text
  HBRUSH brush_ = nullptr;
  COLORREF brush_colour_ = 0;
  bool pressed_ = false;  // a first press is waiting for its second
  DWORD press_time_ = 0;
  POINT press_point_ = {0, 0};
};

class Win32Text : public Win32Widget<TextControl> {
 public:
  bool Create(HWND parent, int id, const TwipsPlace& place, HFONT font);
  std::string Text() const override;
  void SetText(const std::string& text) override;
  void Select(int start, int length) override;
  bool SetFocus() override;  // false when the focus did not move here
};

class Win32Button : public Win32Widget<ButtonControl> {
 public:
  bool Create(HWND parent, int id, const std::string& caption, const TwipsPlace& place, HFONT font);
  // The default button's look, and the answer to the parent's DM_GETDEFID, so that Enter in a
  // text box presses it.
  void SetDefault(bool is_default) override;
  bool IsDefaultButton() const override { return default_; }

 private:
  bool default_ = false;
};

// A top-level window with a retained image: outlines are drawn into an off-screen bitmap the
// size of the inner area, which every WM_PAINT shows and which keeps its content (new parts in
// the window's own colour) when the window changes size.
class Win32Form : public Win32Widget<FormWindow> {
 public:
  bool Create(const char* window_class, const char* title, DWORD style, DWORD ex_style,
              const TwipsPlace& place);
  ~Win32Form() override;
  void Show() override;  // shown and made the foreground window
  void Hide() override;
  int InnerWidth() const override;
  int InnerHeight() const override;
  int InnerWidthPixels() const override;
  int InnerHeightPixels() const override;
  Colour BackColour() const override { return 0x8000000Fu; }  // button face
  double TwipsPerPixelX() const override;
  double TwipsPerPixelY() const override;
  void SetDpi(int dpi) { SetDrawingDpi(hwnd(), dpi); }
  void DrawOutline(int left, int top, int right, int bottom, int pen_width, Colour colour) override;
  void Repaint() override;
  void Destroy();

  // Sees every message first; returns true, with the result, when it has handled it.
  std::function<bool(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result)> on_message;

 protected:
  LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  void FitImage();
  void ReleaseImage();
  void Paint();
  HWND DefaultButton() const;

  HDC image_dc_ = nullptr;
  HBITMAP image_ = nullptr;
  HGDIOBJ image_old_ = nullptr;
  int image_width_ = 0;
  int image_height_ = 0;
};

}  // namespace querlo
