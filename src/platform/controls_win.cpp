/*
 * Wraps the standard Windows controls and a top-level form in C++ objects, and converts between
 * twips and pixels at the screen's scale or at a window's own. Each object's Create makes the
 * window and then calls Attach, which stores the object in a window property and puts Procedure in
 * front of the control's own window procedure. From then on a message goes from Procedure to the
 * class's OnMessage and, where that does not answer it, to the original procedure. The form passes
 * colour and owner-draw requests on to the child objects they concern, and paints itself from a
 * bitmap it retains. WM_NCDESTROY ends the tie, after which the object's window handle is null.
 */
#include "platform/controls_win.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/twips.h"
#include "platform/twips_win.h"
#include "platform/ui_win.h"
#include "platform/wide_text_win.h"

namespace querlo {

namespace {

// Names of the window properties: the first holds the pointer to the C++ object, the second a DPI
// figure kept as a plain integer, so there is nothing to free.
constexpr const char* kObjectProperty = "Querlo.Widget";
constexpr const char* kDpiProperty = "Querlo.Dpi";

// The parent is asked for the scale, since the child does not exist yet. extra_height is already
// in pixels and is added after the conversion. The font is not copied by the control, so it has to
// outlive the window or be replaced first.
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

// A double-click message counts as a press of the same button; 0 stands for a message that is no
// press.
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

// These four use the screen's scale, whatever monitor a window is on; PixelsIn and TwipsIn use the
// DPI of the window they are given.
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
  // A property that is missing reads as null and so as 0, which leads to the window's own DPI;
  // SetDrawingDpi stores nothing below 1, so the two cases cannot be confused.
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

// Two forms are valid: a plain colour whose top byte is zero, and a system colour, 0x80000000 plus
// an index from 0 to 30 (0x1E).
bool IsColourValue(Colour colour) {
  return (colour & 0xFF000000u) == 0 || (colour >= 0x80000000u && colour <= 0x8000001Eu);
}

COLORREF ToColorRef(Colour colour) {
  // The low byte is the system colour's index: 0x8000000F gives 15, COLOR_BTNFACE. The colour is
  // looked up at each call, so it is the one the user has set now.
  if (colour & 0x80000000u) return GetSysColor(static_cast<int>(colour & 0xFFu));
  return static_cast<COLORREF>(colour);
}

// Screen coordinates for a top-level window and the parent's client coordinates for a child, which
// is what SetWindowPos expects of each. A null window or a failed query gives an empty rectangle.
RECT PlacePixels(HWND window) {
  RECT place = {0, 0, 0, 0};
  if (window == nullptr || !GetWindowRect(window, &place)) return RECT{0, 0, 0, 0};
  if (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) {
    // A RECT is laid out as two POINTs, so a count of 2 converts both corners in one call.
    MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&place), 2);
  }
  return place;
}

// A combo box takes the height it is given as its closed field plus its opened list; passing
// its present (closed) height keeps the opened list's height as it was.
bool MoveEdge(HWND window, Edge edge, int pixels) {
  if (window == nullptr) return false;
  // The three measures that are not named keep their present values. A window from 10 to 110 whose
  // left edge is set to 30 keeps its width of 100 and so ends at 130: kLeft and kTop move the
  // window, they do not stretch it.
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
  // One character more than the length, for the NUL that GetWindowTextW writes. The length may be
  // an overestimate, so the text is cut to the count that was really copied.
  std::wstring buffer(static_cast<std::size_t>(length) + 1, L'\0');
  const int got = GetWindowTextW(window, &buffer[0], length + 1);
  return AnsiFromWide(std::wstring_view(buffer.data(), static_cast<std::size_t>(std::max(got, 0))));
}

// Win32Font

Win32Font::~Win32Font() {
  Release();
}

// Clears the handle after deleting it, so a second call does nothing. No window may still be using
// the font at this point.
void Win32Font::Release() {
  if (font_ != nullptr) DeleteObject(font_);
  font_ = nullptr;
}

Win32Font::Win32Font(Win32Font&& other) noexcept : font_(other.font_) {
  // The source gives up its handle; otherwise both destructors would delete the same font.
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
  // The old font goes first, so after a failure the object holds none rather than the previous
  // one.
  Release();
  // A negative height asks for the height of the characters; a positive one would mean the whole
  // cell, with its internal leading, and give smaller letters.
  const int height = -FontPixels(points, dpi);
  font_ = CreateFontA(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                      DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                      DEFAULT_PITCH | FF_SWISS, face);
  return font_ != nullptr;
}

bool Win32Font::CreateBoldOf(HFONT font) {
  // The font passed in must not be this object's own, since it would be deleted here before it is
  // read.
  Release();
  LOGFONTA description;
  if (font == nullptr || GetObjectA(font, sizeof description, &description) == 0) return false;
  description.lfWeight = FW_BOLD;
  font_ = CreateFontIndirectA(&description);
  return font_ != nullptr;
}

// SubclassedWindow

SubclassedWindow::~SubclassedWindow() {
  // DestroyWindow sends WM_NCDESTROY, on which Procedure calls Detach. By now the derived part of
  // the object is gone, so messages sent meanwhile reach this class's OnMessage; a class that
  // needs its own to run must destroy the window in its own destructor, as the label and the form
  // do.
  if (hwnd_ != nullptr) DestroyWindow(hwnd_);
}

void SubclassedWindow::SetFont(HFONT font) {
  if (hwnd_ != nullptr) SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

// Null for a window that carries no object, so callers can ask about any child, whoever made it.
SubclassedWindow* SubclassedWindow::Of(HWND window) {
  return window != nullptr ? static_cast<SubclassedWindow*>(GetPropA(window, kObjectProperty))
                           : nullptr;
}

HBRUSH SubclassedWindow::CtlColour(HDC) {
  // No brush means no opinion: the form then leaves the colours to the default procedure.
  // DrawItem's false works the same way.
  return nullptr;
}

bool SubclassedWindow::DrawItem(const DRAWITEMSTRUCT&) {
  return false;
}

// Subclassed wide, like the message loop (see DispatchOne): only the key and mouse messages are
// looked at here, and every other message reaches the control unconverted.
void SubclassedWindow::Attach(HWND window) {
  hwnd_ = window;
  // The property is set before the procedure is exchanged, because Procedure finds the object
  // through it. The window now holds this object's address, so the object must stay where it is
  // while attached.
  SetPropA(window, kObjectProperty, this);
  original_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure)));
}

void SubclassedWindow::Detach() {
  if (hwnd_ == nullptr) return;
  // The reverse order of Attach: the procedure is put back while the property is still there.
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
  // The last message a window receives. The original procedure is copied out and called with the
  // window directly, because Detach clears hwnd_, which CallOriginal would pass on. OnMessage does
  // not see this message.
  if (message == WM_NCDESTROY) {
    const WNDPROC original = self->original_;
    self->Detach();
    return CallWindowProcW(original, window, message, wparam, lparam);
  }
  return Guarded<LRESULT>(0, [&] { return self->OnMessage(message, wparam, lparam); });
}

// Win32List

bool Win32List::Create(HWND parent, int id, const TwipsPlace& place, HFONT font,
                       int list_pixels_at_96) {
  // Kept as given for 96 DPI, not scaled, so that SetFont can work out the opened list again at
  // the DPI of that moment.
  list_pixels_at_96_ = list_pixels_at_96;
  // CBS_HASSTRINGS makes the box keep the texts although its rows are owner-drawn; without it
  // ListItemText would have no text to read back.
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
  // Measured after the font has changed, so the closed field's new height is used. With a closed
  // field of 24 pixels and an opened list of 160, the height passed is 184.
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
  // An index past the last item is answered with CB_ERR and ends as an empty text, as an empty
  // item does.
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
  // -1 is allowed and clears the selection. Anything else outside 0 to Count() - 1 is refused,
  // with no click raised.
  if (hwnd() == nullptr || index < -1 || index >= Count()) return false;
  SendMessageA(hwnd(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  // CB_SETCURSEL sends the parent no notification, so the click is raised by hand, also when the
  // index is the one already selected.
  RaiseClick();
  return true;
}

bool Win32List::SetHeight(int) {
  // The height comes from the font and the opened list, as SetFont works it out, so any other is
  // refused.
  return false;
}

// A copy runs, so that a handler replaced while it runs finishes as it began.
void Win32List::RaiseClick() {
  const std::function<void()> handler = click_;
  if (handler) handler();
}

// While a mouse press is in the box's own procedure the event is queued, and OnMessage runs it
// once that has returned; otherwise it runs at once.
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
      // A count, not a flag: if a second press is handled inside the first, it goes from 1 to 2
      // and back, and the queue waits for the outer one to reach 0.
      ++pressing_;
      const LRESULT result = CallOriginal(message, wparam, lparam);
      if (--pressing_ == 0) {
        std::vector<std::function<void()>> events;
        // The queue is emptied before the events run, so an event that leads to another press
        // fills a fresh queue and does not disturb this loop.
        events.swap(after_press_);
        for (const std::function<void()>& event : events) {
          if (event) event();
        }
      }
      return result;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // The handler runs before the box acts on the key and so finds the old selection; on release
      // the order is reversed and it finds the box's final state.
      if (on_key_down) on_key_down(key);
      return CallOriginal(message, wparam, lparam);
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      const LRESULT result = CallOriginal(message, wparam, lparam);
      if (on_key_up) on_key_up(key);
      return result;
    }
    case WM_KILLFOCUS:
      // wparam is the window that gets the focus, or null. It is noted before the original
      // procedure runs, which is what tells the parent of the loss with CBN_KILLFOCUS, so it is
      // known by then.
      focus_taker_ = reinterpret_cast<HWND>(wparam);
      return CallOriginal(message, wparam, lparam);
    default:
      return CallOriginal(message, wparam, lparam);
  }
}

// Win32Label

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
  // The plain font remains the caller's and must outlive its use here; the bold copy belongs to
  // the label.
  font_ = font;
  bold_font_.CreateBoldOf(font);
  Attach(window);
  return true;
}

Win32Label::~Win32Label() {
  // The window goes while its brush and bold font still exist. Detach has cleared the handle by
  // the time the base destructor looks, so the window is not destroyed twice.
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
  // A value that is no colour changes nothing. A valid one takes effect when the repaint makes the
  // parent ask CtlColour again.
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
  // Where no bold font could be made, the plain one is shown.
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
  // The system does not delete a brush returned for WM_CTLCOLORSTATIC, so one is kept and made
  // again only when the resolved colour differs.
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
  // The casts to short keep the sign: on a monitor left of the main one a low word of 0xFF38 is
  // -200, not 65336.
  const POINT point = {static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
  // The subtraction is unsigned, so it survives the wrap of the tick count: from 0xFFFFFFF0 to
  // 0x10 is 32 milliseconds. The system's measures are for the whole rectangle, hence the halves:
  // a width of 4 allows 2 pixels to either side.
  const bool second = message == WM_LBUTTONDBLCLK ||
                      (pressed_ && time - press_time_ <= GetDoubleClickTime() &&
                       std::abs(point.x - press_point_.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                       std::abs(point.y - press_point_.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2);
  // A press that completed a pair does not start another, so three quick presses are a
  // double-click and then a first press.
  pressed_ = !second;
  press_time_ = time;
  press_point_ = point;
  return second;
}

LRESULT Win32Label::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // A second press raises the double-click in place of a mouse-down, not in addition. Presses
      // reach the label at all because it was made with SS_NOTIFY; a static control without it
      // lets them through to its parent.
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

// Win32Text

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
  // The size is passed without a terminator, so the length counts none; the extra element is the
  // NUL. An empty text gives length 0, skips the conversion and sets an empty box.
  std::vector<wchar_t> wide(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
  if (length > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), length);
  SetWindowTextW(hwnd(), wide.data());
}

void Win32Text::Select(int start, int length) {
  // EM_SETSEL takes the two ends, not a length: start 2 and length 3 select from 2 up to but not
  // including 5.
  SendMessageA(hwnd(), EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(start + length));
}

bool Win32Text::SetFocus() {
  if (hwnd() == nullptr) return false;
  ::SetFocus(hwnd());
  // The outcome is checked rather than assumed: a disabled box does not take the focus, and a
  // handler may have moved it on.
  return GetFocus() == hwnd();
}

// Win32Button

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
  // Changes how this button is drawn, at once. Another button that was the default keeps its state
  // until its own SetDefault is called.
  SendMessageA(hwnd(), BM_SETSTYLE, is_default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

// Win32Form

bool Win32Form::Create(const char* window_class, const char* title, DWORD style, DWORD ex_style,
                       const TwipsPlace& place) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSEXA description;
  // A class is registered once in the process; a second form with the same class name finds it
  // here and goes straight on to its window.
  if (!GetClassInfoExA(instance, window_class, &description)) {
    description = WNDCLASSEXA{};
    description.cbSize = sizeof description;
    description.lpfnWndProc = DefWindowProcA;  // the object's procedure takes over at once
    description.hInstance = instance;
    description.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // A system colour used as a class brush is given as its index plus one, so that index 0 is not
    // taken for no brush.
    description.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    description.lpszClassName = window_class;
    if (!RegisterClassExA(&description)) return false;
  }
  // Made at the system's scale, then placed again at its own monitor's, once there is a window
  // to ask.
  HWND window = CreateWindowExA(ex_style, window_class, title, style, PixelsX(place.left),
                                PixelsY(place.top), PixelsX(place.width), PixelsY(place.height),
                                nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return false;
  // Messages sent during CreateWindowExA went to DefWindowProcA; OnMessage and on_message see only
  // what comes after this line.
  Attach(window);
  SetDpi(WindowDpi(window));
  SetWindowPos(window, nullptr, PixelsIn(window, place.left), PixelsIn(window, place.top),
               PixelsIn(window, place.width), PixelsIn(window, place.height),
               SWP_NOZORDER | SWP_NOACTIVATE);
  // A placement that leaves the size unchanged sends no WM_SIZE, so the image is made here
  // whatever happened above.
  FitImage();
  return true;
}

Win32Form::~Win32Form() {
  // The window goes before the image: a WM_SIZE or WM_PAINT on the way out would call FitImage and
  // make a new one.
  Destroy();
  ReleaseImage();
}

void Win32Form::Destroy() {
  if (hwnd() != nullptr) DestroyWindow(hwnd());
}

void Win32Form::Show() {
  ShowWindow(hwnd(), SW_SHOW);
  SetForegroundWindow(hwnd());
}

void Win32Form::Hide() {
  ShowWindow(hwnd(), SW_HIDE);
}

int Win32Form::InnerWidth() const {
  return TwipsIn(hwnd(), InnerWidthPixels());
}

int Win32Form::InnerHeight() const {
  return TwipsIn(hwnd(), InnerHeightPixels());
}

double Win32Form::TwipsPerPixelX() const {
  return TwipsPerPixelFor(DrawingDpi(hwnd()));
}

double Win32Form::TwipsPerPixelY() const {
  return TwipsPerPixelX();  // one DPI for both directions, as Windows gives it per monitor
}

int Win32Form::InnerWidthPixels() const {
  RECT client = {0, 0, 0, 0};
  if (hwnd() != nullptr) GetClientRect(hwnd(), &client);
  // A client rectangle starts at 0, so its right edge is the width. Without a window the answer is
  // 0.
  return client.right;
}

int Win32Form::InnerHeightPixels() const {
  RECT client = {0, 0, 0, 0};
  if (hwnd() != nullptr) GetClientRect(hwnd(), &client);
  return client.bottom;
}

// The path runs through the corners; a pen of width w covers (w - 1) / 2 pixels on its outer
// side and w / 2 on its inner side, as a centred pen does.
void Win32Form::DrawOutline(int left, int top, int right, int bottom, int pen_width,
                            Colour colour) {
  if (hwnd() == nullptr || pen_width < 1 || !IsColourValue(colour)) return;
  // Drawing goes into the retained image, not the window, so the outline survives later repaints;
  // the InvalidateRect at the end brings it to the screen with the next WM_PAINT.
  FitImage();
  if (image_dc_ == nullptr) return;
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  // FillRect leaves out the right and bottom edges, hence the 1 added to in. A width of 1 gives
  // out 0 and in 1, one pixel; a width of 4 gives out 1 and in 3, so a strip at 10 covers pixels 9
  // to 12.
  const int out = (pen_width - 1) / 2;
  const int in = pen_width / 2 + 1;
  const RECT strips[] = {
      {left - out, top - out, right + in, top + in},
      {left - out, bottom - out, right + in, bottom + in},
      {left - out, top - out, left + in, bottom + in},
      {right - out, top - out, right + in, bottom + in},
  };
  HBRUSH brush = CreateSolidBrush(ToColorRef(colour));
  for (const RECT& strip : strips) FillRect(image_dc_, &strip, brush);
  DeleteObject(brush);
  InvalidateRect(hwnd(), nullptr, FALSE);
}

void Win32Form::Repaint() {
  RedrawWindow(hwnd(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void Win32Form::FitImage() {
  RECT client = {0, 0, 0, 0};
  if (hwnd() != nullptr) GetClientRect(hwnd(), &client);
  // At least one pixel each way, since a minimized window has an empty client area and a bitmap
  // cannot be.
  const int width = std::max<int>(client.right, 1);
  const int height = std::max<int>(client.bottom, 1);
  if (image_dc_ != nullptr && width == image_width_ && height == image_height_) return;

  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // Made to match the screen: a new memory DC holds a monochrome bitmap, and one compatible with
  // it would have no colours.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  ReleaseDC(nullptr, screen);
  // If either part fails, the previous image stays in use and the next call tries again.
  if (dc == nullptr || bitmap == nullptr) {
    if (dc != nullptr) DeleteDC(dc);
    if (bitmap != nullptr) DeleteObject(bitmap);
    return;
  }
  HGDIOBJ old = SelectObject(dc, bitmap);
  const RECT all = {0, 0, width, height};
  FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
  if (image_dc_ != nullptr) {
    // The part common to both sizes is carried over: from 300 by 200 to 400 by 150, that is 300 by
    // 150 pixels. The rest keeps the button face colour just filled in.
    BitBlt(dc, 0, 0, std::min(width, image_width_), std::min(height, image_height_), image_dc_, 0,
           0, SRCCOPY);
    ReleaseImage();
  }
  image_dc_ = dc;
  image_ = bitmap;
  image_old_ = old;
  image_width_ = width;
  image_height_ = height;
}

void Win32Form::ReleaseImage() {
  if (image_dc_ == nullptr) return;
  // The bitmap is taken out of the DC first, because one that is still selected cannot be deleted.
  SelectObject(image_dc_, image_old_);
  DeleteObject(image_);
  DeleteDC(image_dc_);
  image_dc_ = nullptr;
  image_ = nullptr;
  image_old_ = nullptr;
}

void Win32Form::Paint() {
  PAINTSTRUCT paint;
  // Needed even when there is no image to show: BeginPaint marks the area as painted, and without
  // it Windows would send WM_PAINT again and again.
  HDC dc = BeginPaint(hwnd(), &paint);
  FitImage();
  if (dc != nullptr && image_dc_ != nullptr) {
    const RECT& r = paint.rcPaint;
    BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, image_dc_, r.left, r.top,
           SRCCOPY);
  }
  EndPaint(hwnd(), &paint);
}

HWND Win32Form::DefaultButton() const {
  // The first in z-order wins if several children claim to be the default; children without an
  // object are passed over.
  for (HWND child = GetWindow(hwnd(), GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    const SubclassedWindow* object = Of(child);
    if (object != nullptr && object->IsDefaultButton()) return child;
  }
  return nullptr;
}

LRESULT Win32Form::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  LRESULT result = 0;
  // The owner's handler comes first and can answer any message in the form's place, painting
  // included, by returning true with its result set. Further down, a break means the original
  // procedure still gets the message.
  if (on_message && on_message(message, wparam, lparam, result)) return result;
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // the retained image covers the whole inner area
    case WM_PAINT:
      Paint();
      return 0;
    case WM_SIZE:
      FitImage();
      break;
    case WM_SETCURSOR:
      // TRUE ends the matter; otherwise the default procedure would set the window's usual cursor
      // over the one just shown.
      if (ShowWaitCursorIfOn()) return TRUE;
      break;
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
      SubclassedWindow* child = Of(item.hwndItem);
      if (child != nullptr && child->DrawItem(item)) return TRUE;
      break;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX: {
      // For these messages lparam is the control that is about to paint and wparam its DC. A child
      // without an object, or without a brush of its own, gets the default colours.
      SubclassedWindow* child = Of(reinterpret_cast<HWND>(lparam));
      HBRUSH brush = child != nullptr ? child->CtlColour(reinterpret_cast<HDC>(wparam)) : nullptr;
      if (brush != nullptr) return reinterpret_cast<LRESULT>(brush);
      break;
    }
    // Asked by the dialog keyboard handling when Enter is pressed. The identifier goes in the low
    // word and DC_HASDEFID in the high one; 0 says there is no default button.
    case DM_GETDEFID: {
      HWND button = DefaultButton();
      if (button == nullptr) return 0;
      return MAKELRESULT(static_cast<WORD>(GetDlgCtrlID(button)), DC_HASDEFID);
    }
    default:
      break;
  }
  return CallOriginal(message, wparam, lparam);
}

}  // namespace querlo
