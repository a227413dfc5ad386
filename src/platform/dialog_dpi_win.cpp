#include "platform/dialog_dpi_win.h"

#include "platform/twips_win.h"

namespace querlo {

namespace {

constexpr int kUnitsAcross = 4;  // a base unit across is four dialog units
constexpr int kUnitsDown = 8;    // and down, eight
constexpr const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kPointsPerInch = 72;

// SetDialogDpiChangeBehavior (Windows 10 version 1703), loaded at run time: DDC_DISABLE_ALL.
void StopSystemRescaling(HWND dialog) {
  using Call = BOOL(WINAPI*)(HWND, int, int);
  constexpr int kDisableAll = 0x0001;
  HMODULE user = GetModuleHandleA("user32.dll");
  const auto call = reinterpret_cast<Call>(
      reinterpret_cast<void*>(GetProcAddress(user, "SetDialogDpiChangeBehavior")));
  if (call != nullptr) call(dialog, kDisableAll, kDisableAll);
}

// The dialog units that the dialog manager mapped to `pixels` (MulDiv(units, base, per)): every
// unit maps to a pixel of its own, since a base unit is more than the four or eight units it
// holds, so the place is read back exactly, and nothing drifts over many changes.
int UnitsOf(int pixels, int base, int per) {
  const int guess = MulDiv(pixels, per, base);
  for (const int units : {guess, guess - 1, guess + 1})
    if (MulDiv(units, base, per) == pixels) return units;
  return guess;
}

}  // namespace

SIZE DialogBaseUnits(HWND window, HFONT font) {
  SIZE base = {0, 0};
  HDC dc = GetDC(window);
  if (dc == nullptr) return base;
  const HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICA metrics = {};
  SIZE letters = {0, 0};
  if (GetTextMetricsA(dc, &metrics) &&
      GetTextExtentPoint32A(dc, kLetters, sizeof kLetters - 1, &letters))
    base = SIZE{(letters.cx / 26 + 1) / 2, metrics.tmHeight};
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  return base;
}

void DialogDpi::Capture(HWND dialog) {
  dialog_ = dialog;
  StopSystemRescaling(dialog);
  const auto font = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
  if (font == nullptr || GetObjectA(font, sizeof font_, &font_) == 0) return;
  points_ = MulDiv(font_.lfHeight < 0 ? -font_.lfHeight : font_.lfHeight, kPointsPerInch,
                   WindowDpi(dialog));
  RECT base = {0, 0, kUnitsAcross, kUnitsDown};  // one base unit, as the dialog manager maps it
  MapDialogRect(dialog, &base);
  if (base.right <= 0 || base.bottom <= 0) return;
  RECT inner = {0, 0, 0, 0};
  GetClientRect(dialog, &inner);
  inner_units_ = SIZE{UnitsOf(inner.right, base.right, kUnitsAcross),
                      UnitsOf(inner.bottom, base.bottom, kUnitsDown)};
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    RECT r = {0, 0, 0, 0};
    GetWindowRect(child, &r);
    MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&r), 2);
    controls_.push_back(Placed{child, RECT{UnitsOf(r.left, base.right, kUnitsAcross),
                                           UnitsOf(r.top, base.bottom, kUnitsDown),
                                           UnitsOf(r.right - r.left, base.right, kUnitsAcross),
                                           UnitsOf(r.bottom - r.top, base.bottom, kUnitsDown)}});
  }
}

// The new font is made before the old one goes: a control never draws with a deleted font.
void DialogDpi::Change(int dpi, const RECT& suggested) {
  if (dialog_ == nullptr || points_ <= 0 || dpi <= 0) return;
  LOGFONTA description = font_;
  description.lfHeight = -MulDiv(points_, dpi, kPointsPerInch);
  FontHandle font(CreateFontIndirectA(&description));
  if (!font) return;
  const SIZE base = DialogBaseUnits(dialog_, font.get());
  if (base.cx <= 0 || base.cy <= 0) return;
  const auto across = [&](int units) { return MulDiv(units, base.cx, kUnitsAcross); };
  const auto down = [&](int units) { return MulDiv(units, base.cy, kUnitsDown); };

  // The frame's size is measured at the suggested place, where it has the new DPI's metrics.
  SetWindowPos(dialog_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  RECT outer = {0, 0, 0, 0};
  RECT inner = {0, 0, 0, 0};
  GetWindowRect(dialog_, &outer);
  GetClientRect(dialog_, &inner);
  SetWindowPos(dialog_, nullptr, 0, 0,
               across(inner_units_.cx) + (outer.right - outer.left) - inner.right,
               down(inner_units_.cy) + (outer.bottom - outer.top) - inner.bottom,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  for (const Placed& placed : controls_) {
    if (!IsWindow(placed.control)) continue;
    SendMessageA(placed.control, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
    SetWindowPos(placed.control, nullptr, across(placed.units.left), down(placed.units.top),
                 across(placed.units.right), down(placed.units.bottom),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  scaled_ = std::move(font);
  RedrawWindow(dialog_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

}  // namespace querlo
