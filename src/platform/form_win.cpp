/*
 * Runs a top-level window whose picture is held in an off-screen bitmap. Create registers the
 * window class if needed, makes the window, attaches this object to it and places it at its
 * monitor's scale. Outlines are drawn into the bitmap and the window is marked for repainting;
 * WM_PAINT then copies out the part that needs it. FitImage is called before drawing and copying,
 * so the bitmap follows the inner size. Messages go to the on_message hook first, then to the
 * cases here, some of which ask the child control concerned, and otherwise to the original
 * procedure.
 */
#include "platform/form_win.h"

#include <algorithm>

#include "platform/twips.h"
#include "platform/twips_win.h"
#include "platform/ui_win.h"

namespace querlo {

bool Win32Form::Create(const char* window_class, const char* title, DWORD style, DWORD ex_style,
                       const TwipsPlace& place) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSEXA description;
  // A class is registered once per process, so a second form with the same class name finds it and
  // skips this block.
  if (!GetClassInfoExA(instance, window_class, &description)) {
    description = WNDCLASSEXA{};
    description.cbSize = sizeof description;
    description.lpfnWndProc = DefWindowProcA;  // the object's procedure takes over at once
    description.hInstance = instance;
    description.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // Windows takes a system colour in place of a brush only as its index plus 1, which keeps
    // index 0 apart from a null brush.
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
  // Attaching comes before the scaling and FitImage below, which work through hwnd().
  Attach(window);
  SetDpi(WindowDpi(window));
  SetWindowPos(window, nullptr, PixelsIn(window, place.left), PixelsIn(window, place.top),
               PixelsIn(window, place.width), PixelsIn(window, place.height),
               SWP_NOZORDER | SWP_NOACTIVATE);
  // Called outright, because the placing above sends WM_SIZE only if the size really changes.
  FitImage();
  return true;
}

Win32Form::~Win32Form() {
  // The window goes before the image, since messages sent while it is being destroyed may still
  // lead to FitImage or Paint.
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
  // A client rectangle starts at 0, 0, so its right edge is the width. Without a window the result
  // is 0.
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
  FitImage();
  if (image_dc_ == nullptr) return;
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  const int out = (pen_width - 1) / 2;
  // The extra 1 is there because FillRect leaves out the right and bottom edges. Width 3 gives out
  // 1 and in 2, so the left strip covers left - 1 to left + 1; width 2 gives 0 and 2, covering
  // left and left + 1.
  const int in = pen_width / 2 + 1;
  // Top, bottom, left and right. Each strip runs through both its corners; the overlap does not
  // show, as all have one solid colour.
  const RECT strips[] = {
      {left - out, top - out, right + in, top + in},
      {left - out, bottom - out, right + in, bottom + in},
      {left - out, top - out, left + in, bottom + in},
      {right - out, top - out, right + in, bottom + in},
  };
  HBRUSH brush = CreateSolidBrush(ToColorRef(colour));
  for (const RECT& strip : strips) FillRect(image_dc_, &strip, brush);
  DeleteObject(brush);
  // Only marks the window: the outline appears with the next WM_PAINT, or at once through Repaint.
  // No erasing is asked for, as the image covers everything.
  InvalidateRect(hwnd(), nullptr, FALSE);
}

void Win32Form::Repaint() {
  RedrawWindow(hwnd(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void Win32Form::FitImage() {
  RECT client = {0, 0, 0, 0};
  if (hwnd() != nullptr) GetClientRect(hwnd(), &client);
  // An empty inner area still gets a bitmap of 1 by 1.
  const int width = std::max<int>(client.right, 1);
  const int height = std::max<int>(client.bottom, 1);
  if (image_dc_ != nullptr && width == image_width_ && height == image_height_) return;

  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // Made to match the screen, not the new memory DC: that one starts with a monochrome bitmap, and
  // a match for it would have no colours.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  ReleaseDC(nullptr, screen);
  // On failure the former image, if there is one, stays in use with its old size; callers test
  // image_dc_ for the case of none.
  if (dc == nullptr || bitmap == nullptr) {
    if (dc != nullptr) DeleteDC(dc);
    if (bitmap != nullptr) DeleteObject(bitmap);
    return;
  }
  HGDIOBJ old = SelectObject(dc, bitmap);
  const RECT all = {0, 0, width, height};
  // Filled before the old picture is copied in, so that new parts show the window's colour. Going
  // from 200 x 100 to 300 x 80 copies 200 x 80 and leaves 100 columns as filled. The brush is the
  // system's and is not deleted.
  FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
  if (image_dc_ != nullptr) {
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
  // A bitmap cannot be deleted while selected into a DC, so the DC gets its first one back before
  // both are freed.
  SelectObject(image_dc_, image_old_);
  DeleteObject(image_);
  DeleteDC(image_dc_);
  image_dc_ = nullptr;
  image_ = nullptr;
  image_old_ = nullptr;
}

void Win32Form::Paint() {
  PAINTSTRUCT paint;
  // BeginPaint also clears the update region. Without it Windows would go on sending WM_PAINT, so
  // it and EndPaint run even when there is no image.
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
  // Goes through the direct children in z-order and takes the first that calls itself the default;
  // windows without a toolkit object are passed over.
  for (HWND child = GetWindow(hwnd(), GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    const SubclassedWindow* object = Of(child);
    if (object != nullptr && object->IsDefaultButton()) return child;
  }
  return nullptr;
}

LRESULT Win32Form::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  LRESULT result = 0;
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
      // TRUE ends the handling here; otherwise the default procedure would set the class's arrow
      // again.
      if (ShowWaitCursorIfOn()) return TRUE;
      break;
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
      // Windows sends an owner-drawn control's request to its parent; it is handed back to the
      // control's own object.
      SubclassedWindow* child = Of(item.hwndItem);
      if (child != nullptr && child->DrawItem(item)) return TRUE;
      break;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX: {
      // Here lparam is the control's window and wparam its DC. The returned brush fills the
      // control's background and still belongs to the child; null leaves the default colours.
      SubclassedWindow* child = Of(reinterpret_cast<HWND>(lparam));
      HBRUSH brush = child != nullptr ? child->CtlColour(reinterpret_cast<HDC>(wparam)) : nullptr;
      if (brush != nullptr) return reinterpret_cast<LRESULT>(brush);
      break;
    }
    // Dialog keyboard handling asks this to learn which button Enter presses. The low word carries
    // the button's id and the high word DC_HASDEFID; 0 says there is none.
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
