#include "tray/about_box_win.h"

#include <list>
#include <memory>
#include <vector>

#include "platform/controls_win.h"
#include "platform/twips_win.h"
#include "platform/ui_win.h"
#include "platform/wide_text_win.h"
#include "tray/about_controller.h"

namespace querlo {

namespace {

// The form's standard dialog font, where a control has none of its own.
constexpr const char* kDefaultFace = "MS Sans Serif";
constexpr double kDefaultPoints = 8.25;

// One opening of the box: the dialog window, its fonts and picture, and the controller on them.
class AboutDialog : public AboutWindow {
 public:
  AboutDialog(HINSTANCE instance, Ui& ui, WindowSystem& window_system, WindowHandle icon)
      : instance_(instance), controller_(*this, ui, window_system, icon) {}
  ~AboutDialog() override;
  AboutDialog(const AboutDialog&) = delete;
  AboutDialog& operator=(const AboutDialog&) = delete;

  void Run(HWND owner);

  WindowHandle Handle() const override { return reinterpret_cast<WindowHandle>(hwnd_); }
  void SetIcon(WindowHandle icon) override;
  void SetText(AboutControl control, const std::string& text) override;
  int InnerWidth() const override;
  int InnerHeight() const override;
  void Move(int left, int top) override;
  void Unload() override;

 private:
  static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  INT_PTR Route(UINT message, WPARAM wparam, LPARAM lparam);
  void Init(HWND window);
  bool CreateControl(int place, const AboutControlSpec& spec);
  HFONT Font(const AboutControlSpec& spec);
  RECT ToPixels(const TwipsPlace& place) const;
  void ChangeDpi(int dpi, const RECT& suggested);
  void SetSize();
  void Paint();
  void DisableOthers();
  static BOOL CALLBACK DisableOne(HWND window, LPARAM data);
  void EnableOthers();

  HINSTANCE instance_;
  AboutController controller_;
  HWND hwnd_ = nullptr;
  std::list<Win32Font> fonts_;
  HBITMAP emblem_ = nullptr;
  RECT emblem_place_ = {0, 0, 0, 0};
  std::vector<HWND> disabled_;
};

// The template holds the frame only: its controls are placed in twips, which dialog units
// cannot express, so they are made when the dialog starts. Every text of the box is one of the
// program's UTF-8 literals, and goes to Windows wide (see wide_text_win.h).
std::vector<WORD> DialogTemplate() {
  std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD), 0);
  auto* frame = reinterpret_cast<DLGTEMPLATE*>(words.data());
  // A fixed dialog border with a close box and no minimize or maximize button.
  frame->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  words.push_back(0);  // no menu
  words.push_back(0);  // the standard dialog class
  for (const wchar_t c : WideFromUtf8(kAboutCaption)) words.push_back(static_cast<WORD>(c));
  words.push_back(0);
  return words;
}

TwipsPlace PlaceOf(const AboutControlSpec& spec) {
  return TwipsPlace{spec.left, spec.top, spec.width, spec.height};
}

int ControlId(int place, const AboutControlSpec& spec) {
  return spec.kind == AboutControlKind::Button ? kAboutButtonIdBase + spec.index
                                               : kAboutLabelIdBase + place;
}

AboutDialog::~AboutDialog() {
  EnableOthers();
  if (emblem_ != nullptr) DeleteObject(emblem_);
}

void AboutDialog::Run(HWND owner) {
  const std::vector<WORD> frame = DialogTemplate();
  DialogBoxIndirectParamA(instance_, reinterpret_cast<const DLGTEMPLATE*>(frame.data()), owner,
                          Procedure, reinterpret_cast<LPARAM>(this));
  EnableOthers();
}

INT_PTR CALLBACK AboutDialog::Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(window, DWLP_USER, lparam);
    return Guarded<INT_PTR>(FALSE, [&] {
      reinterpret_cast<AboutDialog*>(lparam)->Init(window);
      return FALSE;  // Init has placed the focus
    });
  }
  auto* self = reinterpret_cast<AboutDialog*>(GetWindowLongPtrA(window, DWLP_USER));
  return self != nullptr
             ? Guarded<INT_PTR>(FALSE, [&] { return self->Route(message, wparam, lparam); })
             : FALSE;
}

INT_PTR AboutDialog::Route(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case kDpiChangedMessage:
      ChangeDpi(HIWORD(wparam), *reinterpret_cast<const RECT*>(lparam));
      return TRUE;
    case WM_COMMAND: {
      const int index = LOWORD(wparam) - kAboutButtonIdBase;
      if ((index == kHomePageButton || index == kCloseButton) && HIWORD(wparam) == BN_CLICKED)
        controller_.OnCommandClick(index);
      // Esc closes the box as Close does, as in every dialog; Enter (IDOK) is bound to neither
      // button and does nothing.
      if (LOWORD(wparam) == IDCANCEL) controller_.OnCommandClick(kCloseButton);
      return TRUE;
    }
    case WM_CLOSE:
      controller_.OnClose();
      return TRUE;
    case WM_PAINT:
      Paint();
      return TRUE;
    case WM_CTLCOLORSTATIC: {
      // The labels are transparent: the form's face shows through.
      HDC dc = reinterpret_cast<HDC>(wparam);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
      return reinterpret_cast<INT_PTR>(GetStockObject(NULL_BRUSH));
    }
    case WM_SETCURSOR:
      if (!ShowWaitCursorIfOn()) return FALSE;
      SetWindowLongPtrA(hwnd_, DWLP_MSGRESULT, TRUE);
      return TRUE;
    default:
      return FALSE;
  }
}

void AboutDialog::Init(HWND window) {
  hwnd_ = window;
  DisableOthers();
  SetSize();
  // The ground of the emblem takes the form's face colour as the picture loads.
  emblem_ =
      static_cast<HBITMAP>(LoadImageA(instance_, MAKEINTRESOURCEA(kEmblemResource), IMAGE_BITMAP, 0,
                                      0, LR_LOADTRANSPARENT | LR_LOADMAP3DCOLORS));
  for (std::size_t i = 0; i < kAboutControls.size(); ++i)
    CreateControl(static_cast<int>(i), kAboutControls[i]);
  controller_.Load();
  HWND first = GetDlgItem(hwnd_, kAboutButtonIdBase + kHomePageButton);
  if (first != nullptr) SetFocus(first);
}

bool AboutDialog::CreateControl(int place, const AboutControlSpec& spec) {
  const RECT rect = ToPixels(PlaceOf(spec));
  if (spec.kind == AboutControlKind::Picture) {
    emblem_place_ = rect;
    return true;
  }
  const bool button = spec.kind == AboutControlKind::Button;
  DWORD style = WS_CHILD | WS_VISIBLE;
  if (button) {
    style |= BS_PUSHBUTTON | WS_TABSTOP;
  } else {
    style |= spec.align == TextAlign::Centre ? SS_CENTER : SS_LEFT;
  }
  HWND control = CreateWindowExW(
      0, button ? L"BUTTON" : L"STATIC",
      WideFromUtf8(spec.caption != nullptr ? spec.caption : "").c_str(), style, rect.left, rect.top,
      rect.right - rect.left, rect.bottom - rect.top, hwnd_,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlId(place, spec))), instance_, nullptr);
  if (control == nullptr) return false;
  SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(Font(spec)), FALSE);
  return true;
}

// Places are twips of the box's own scale, from the DPI of the monitor it shows on.
RECT AboutDialog::ToPixels(const TwipsPlace& place) const {
  const int left = PixelsIn(hwnd_, place.left);
  const int top = PixelsIn(hwnd_, place.top);
  return RECT{left, top, left + PixelsIn(hwnd_, place.width), top + PixelsIn(hwnd_, place.height)};
}

// The box moved to a monitor of another DPI, or its monitor's DPI changed: new fonts, every
// control placed again in twips at the new scale, the frame where Windows suggests and the
// inner area its size in twips.
void AboutDialog::ChangeDpi(int dpi, const RECT& suggested) {
  SetDrawingDpi(hwnd_, dpi);
  std::list<Win32Font> old_fonts;
  old_fonts.swap(fonts_);  // they go once no control draws with them
  SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  SetSize();
  for (std::size_t i = 0; i < kAboutControls.size(); ++i) {
    const AboutControlSpec& spec = kAboutControls[i];
    const RECT rect = ToPixels(PlaceOf(spec));
    if (spec.kind == AboutControlKind::Picture) {
      emblem_place_ = rect;
      continue;
    }
    HWND control = GetDlgItem(hwnd_, ControlId(static_cast<int>(i), spec));
    if (control == nullptr) continue;
    SetWindowPos(control, nullptr, rect.left, rect.top, rect.right - rect.left,
                 rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(Font(spec)), FALSE);
  }
  InvalidateRect(hwnd_, nullptr, TRUE);
}

// The form's size, 4680 x 2655 twips, is the size of its inner area: the controls stand in it
// up to 2475 twips down and 4695 across, so with frame and caption counted in, the buttons would
// be cut off below the frame. The frame and caption are measured on the window as it stands,
// which holds at any DPI (AdjustWindowRectEx would give them at the system's).
void AboutDialog::SetSize() {
  RECT outer = {0, 0, 0, 0};
  RECT inner = {0, 0, 0, 0};
  GetWindowRect(hwnd_, &outer);
  GetClientRect(hwnd_, &inner);
  const int frame_width = (outer.right - outer.left) - inner.right;
  const int frame_height = (outer.bottom - outer.top) - inner.bottom;
  SetWindowPos(hwnd_, nullptr, 0, 0, PixelsIn(hwnd_, kAboutWidth) + frame_width,
               PixelsIn(hwnd_, kAboutHeight) + frame_height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A control of its own face, or the form's standard dialog font, at the box's DPI.
HFONT AboutDialog::Font(const AboutControlSpec& spec) {
  fonts_.emplace_back();
  const int dpi = DrawingDpi(hwnd_);
  if (spec.font != nullptr) {
    fonts_.back().Create(spec.font, spec.font_points, spec.bold, dpi);
  } else {
    fonts_.back().Create(kDefaultFace, kDefaultPoints, false, dpi);
  }
  return fonts_.back().handle();
}

void AboutDialog::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd_, &paint);
  if (dc == nullptr) return;
  BITMAP size;
  if (emblem_ != nullptr && GetObjectA(emblem_, sizeof size, &size) != 0) {
    HDC source = CreateCompatibleDC(dc);
    if (source != nullptr) {
      HGDIOBJ old = SelectObject(source, emblem_);
      // At its own size, from the control's top-left corner, as an unstretched picture shows.
      BitBlt(dc, emblem_place_.left, emblem_place_.top, size.bmWidth, size.bmHeight, source, 0, 0,
             SRCCOPY);
      SelectObject(source, old);
      DeleteDC(source);
    }
  }
  EndPaint(hwnd_, &paint);
}

void AboutDialog::SetIcon(WindowHandle icon) {
  SendMessageA(hwnd_, WM_SETICON, ICON_SMALL, static_cast<LPARAM>(icon));
  SendMessageA(hwnd_, WM_SETICON, ICON_BIG, static_cast<LPARAM>(icon));
}

void AboutDialog::SetText(AboutControl control, const std::string& text) {
  for (std::size_t i = 0; i < kAboutControls.size(); ++i) {
    if (kAboutControls[i].control != control) continue;
    HWND window = GetDlgItem(hwnd_, ControlId(static_cast<int>(i), kAboutControls[i]));
    if (window == nullptr) return;
    SetWindowTextW(window, WideFromUtf8(text).c_str());
    // A transparent label does not erase its old text: the form repaints under it.
    RECT place = PlacePixels(window);
    InvalidateRect(hwnd_, &place, TRUE);
  }
}

int AboutDialog::InnerWidth() const {
  RECT client = {0, 0, 0, 0};
  GetClientRect(hwnd_, &client);
  return TwipsIn(hwnd_, client.right - client.left);
}

int AboutDialog::InnerHeight() const {
  RECT client = {0, 0, 0, 0};
  GetClientRect(hwnd_, &client);
  return TwipsIn(hwnd_, client.bottom - client.top);
}

void AboutDialog::Move(int left, int top) {
  SetWindowPos(hwnd_, nullptr, PixelsIn(hwnd_, left), PixelsIn(hwnd_, top), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void AboutDialog::Unload() {
  // The other windows come back before the box goes, so that the activation can return to one
  // of them rather than to another program.
  EnableOthers();
  EndDialog(hwnd_, 0);
}

// The box is modal for the whole program, not just for its owner: the query bar takes no
// input either while it is open.
void AboutDialog::DisableOthers() {
  EnumThreadWindows(GetCurrentThreadId(), DisableOne, reinterpret_cast<LPARAM>(this));
}

// Recorded before it is disabled: a window that could not be recorded is never enabled again.
BOOL CALLBACK AboutDialog::DisableOne(HWND window, LPARAM data) {
  auto* self = reinterpret_cast<AboutDialog*>(data);
  return Guarded<BOOL>(FALSE, [&] {
    if (window != self->hwnd_ && IsWindowVisible(window) && IsWindowEnabled(window)) {
      self->disabled_.push_back(window);
      EnableWindow(window, FALSE);
    }
    return TRUE;
  });
}

void AboutDialog::EnableOthers() {
  for (HWND window : disabled_)
    if (IsWindow(window)) EnableWindow(window, TRUE);
  disabled_.clear();
}

}  // namespace

Win32AboutBox::Win32AboutBox(HINSTANCE instance, Ui& ui, WindowSystem& window_system,
                             const TrayWindow& tray)
    : instance_(instance), ui_(ui), window_system_(window_system), tray_(tray) {}

void Win32AboutBox::ShowModal() {
  AboutDialog dialog(instance_, ui_, window_system_, tray_.IconHandle());
  dialog.Run(reinterpret_cast<HWND>(tray_.Handle()));
}

}  // namespace querlo
