#include "tray/tray_window_win.h"

#include <string>

#include "platform/twips.h"
#include "platform/twips_win.h"
#include "platform/ui_win.h"
#include "tray/hand_over.h"
#include "tray/hand_over_win.h"

namespace querlo {

namespace {

HMENU BuildMenu(const MenuState& state) {
  HMENU menu = CreatePopupMenu();
  if (menu == nullptr) return nullptr;
  for (std::size_t i = 0; i < kMenuItemCount; ++i) {
    const MenuItemSpec& spec = kMenuItems[i];
    if (spec.separator) {
      AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    UINT flags = MF_STRING;
    if (state.Checked(spec.item)) flags |= MF_CHECKED;
    if (!state.Enabled(spec.item)) flags |= MF_GRAYED;
    AppendMenuA(menu, flags, spec.command, spec.caption);
  }
  return menu;
}

}  // namespace

Win32TrayWindow::Win32TrayWindow(HINSTANCE instance) : instance_(instance) {
  LoadIconFor(SystemDpi());
}

// The notification area shows small icons: the icon's image of 16 pixels at 96 DPI, 24 at 144
// and so on (the icon holds each), rather than a larger one shrunk or a smaller one stretched.
void Win32TrayWindow::LoadIconFor(int dpi) {
  const int side = PixelsAtDpi(16, dpi);
  HICON icon = static_cast<HICON>(
      LoadImageA(instance_, MAKEINTRESOURCEA(kIconResource), IMAGE_ICON, side, side, 0));
  if (icon == nullptr) return;
  if (icon_ != nullptr) DestroyIcon(icon_);
  icon_ = icon;
}

// The monitor of the notification area changed its DPI: the icon is given again at the new
// size, and the old one goes only once the notification area shows the new.
void Win32TrayWindow::ChangeDpi(int dpi) {
  HICON old = icon_;
  icon_ = nullptr;
  LoadIconFor(dpi);
  if (icon_ == nullptr) {
    icon_ = old;
    return;
  }
  SetClassLongPtrA(hwnd_, GCLP_HICON, reinterpret_cast<LONG_PTR>(icon_));
  controller_->OnIconChanged();
  DestroyIcon(old);
}

Win32TrayWindow::~Win32TrayWindow() {
  if (hwnd_ != nullptr) DestroyWindow(hwnd_);
  if (icon_ != nullptr) DestroyIcon(icon_);
}

bool Win32TrayWindow::Create(TrayController& controller, Ui& ui) {
  controller_ = &controller;
  ui_ = &ui;
  WNDCLASSA description = {};
  description.lpfnWndProc = Procedure;
  description.hInstance = instance_;
  description.hIcon = icon_;
  description.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  description.lpszClassName = kTrayWindowClass;
  if (!RegisterClassA(&description)) return false;
  // A top-level window rather than a message-only one: it must be able to become the
  // foreground window for the popup menu, and it must hear the TaskbarCreated broadcast.
  hwnd_ = CreateWindowExA(WS_EX_TOOLWINDOW, kTrayWindowClass, kTrayWindowTitle, WS_POPUP, 0, 0, 0,
                          0, nullptr, nullptr, instance_, this);
  taskbar_created_ = RegisterWindowMessageA("TaskbarCreated");
  if (hwnd_ != nullptr && WindowDpi(hwnd_) != SystemDpi()) ChangeDpi(WindowDpi(hwnd_));
  return hwnd_ != nullptr;
}

WindowHandle Win32TrayWindow::Handle() const {
  return reinterpret_cast<WindowHandle>(hwnd_);
}

WindowHandle Win32TrayWindow::IconHandle() const {
  return reinterpret_cast<WindowHandle>(icon_);
}

void Win32TrayWindow::Hide() {
  if (hwnd_ != nullptr) ShowWindow(hwnd_, SW_HIDE);
}

WindowHandle Win32TrayWindow::ActiveWindow() const {
  return reinterpret_cast<WindowHandle>(GetActiveWindow());
}

std::optional<MenuItem> Win32TrayWindow::PopupMenu(const MenuState& state) {
  if (scripted_choice_) {
    const MenuItem item = *scripted_choice_;
    scripted_choice_.reset();
    // A disabled item cannot be chosen, as on the menu itself.
    if (!state.Enabled(item)) return std::nullopt;
    return item;
  }
  HMENU menu = BuildMenu(state);
  if (menu == nullptr) return std::nullopt;
  POINT pointer = {0, 0};
  GetCursorPos(&pointer);
  // Without being the foreground window, the tray window would never hear that the user
  // clicked elsewhere, and the menu would stay up; WM_NULL afterwards lets a second popup open
  // at once (the classic fix for both).
  SetForegroundWindow(hwnd_);
  const UINT id = static_cast<UINT>(
      TrackPopupMenu(menu, TPM_RIGHTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
                     pointer.x, pointer.y, 0, hwnd_, nullptr));
  PostMessageA(hwnd_, WM_NULL, 0, 0);
  DestroyMenu(menu);
  return MenuItemOfCommand(id);
}

void Win32TrayWindow::StartTimer(int milliseconds) {
  SetTimer(hwnd_, kTrayTimerId, static_cast<UINT>(milliseconds), nullptr);
}

void Win32TrayWindow::StopTimer() {
  KillTimer(hwnd_, kTrayTimerId);
}

LRESULT CALLBACK Win32TrayWindow::Procedure(HWND window, UINT message, WPARAM wparam,
                                            LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTA*>(lparam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
  }
  auto* self = reinterpret_cast<Win32TrayWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (self == nullptr || self->hwnd_ != window)
    return DefWindowProcA(window, message, wparam, lparam);
  return Guarded<LRESULT>(0, [&] { return self->Route(message, wparam, lparam); });
}

LRESULT Win32TrayWindow::Route(UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == taskbar_created_ && taskbar_created_ != 0) {
    controller_->OnTaskbarCreated();
    return 0;
  }
  switch (message) {
    case WM_MOUSEMOVE:  // the icon's callback message, 512
      OnTrayCallback(lparam);
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wparam) != WA_INACTIVE) controller_->OnActivate();
      return 0;
    case WM_HOTKEY:
      if (wparam == kHotkeyId) controller_->OnHotkey();
      if (wparam == kSelectionHotkeyId) controller_->OnSelectionHotkey();
      return 0;
    case WM_COPYDATA:
      return OnCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lparam)) ? TRUE : FALSE;
    case kRunTermsMessage:
      controller_->RunOfferedTerms();
      return 0;
    case WM_TIMER:
      if (wparam == kTrayTimerId) controller_->OnTimer();
      return 0;
    case WM_COMMAND:
      return OnMenuCommand(LOWORD(wparam)) ? 1 : 0;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      if (wparam) EndByWindows();
      return 0;
    case WM_CLOSE:  // a request to close the program from outside (a task manager)
      // Sent while the selection is copied: ending now would lose what the user had on the
      // clipboard. Asked again once the copy is done, from the message loop.
      if (controller_->CopyingSelection()) {
        PostMessageA(hwnd_, WM_CLOSE, 0, 0);
        return 0;
      }
      EndByWindows();
      return 0;
    case WM_SETCURSOR:
      if (ShowWaitCursorIfOn()) return TRUE;
      break;
    case kDpiChangedMessage:
      ChangeDpi(HIWORD(wparam));
      return 0;  // the window is never shown: the suggested place means nothing
    default:
      break;
  }
  return DefWindowProcA(hwnd_, message, wparam, lparam);
}

// The icon reports its mouse message in lParam of the callback message, which is the mouse-move
// message: the message number arrives as the horizontal coordinate of a mouse movement. The
// toolkit hands the coordinate on in twips, and the controller's helper takes it back.
void Win32TrayWindow::OnTrayCallback(LPARAM lparam) {
  const int x_pixels = static_cast<short>(LOWORD(lparam));
  const double twips_per_pixel = ui_->TwipsPerPixelX();
  controller_->OnNotify(MouseMessageFromTwips(x_pixels * twips_per_pixel, twips_per_pixel));
}

bool Win32TrayWindow::OnMenuCommand(UINT id) {
  // Sent from outside (a script, an accessibility tool): the same road as a right click and a
  // pick from the menu, so the tray's guard, the menu's marks and Hide's disabled state all
  // apply. One that arrives while the tray is busy is dropped, as a click on the icon would be.
  const std::optional<MenuItem> item = MenuItemOfCommand(id);
  // Settings while its window is open brings that window to the front, as a second opening.
  if (item == MenuItem::Settings && controller_->SettingsOpen()) {
    controller_->SettingsToFront();
    return true;
  }
  const bool engines = item == MenuItem::AddEngine || item == MenuItem::ImportEngines;
  if (engines && controller_->EnginesOpen()) {
    controller_->EnginesToFront();
    return true;
  }
  if (!item || controller_->Busy() || scripted_choice_) return false;
  scripted_choice_ = *item;
  controller_->OnNotify(kRightButtonDown);
  scripted_choice_.reset();
  return true;
}

// The sender waits for the answer, so the terms are kept and run later: a search or a message
// box while it waits would hold it past its time-out.
bool Win32TrayWindow::OnCopyData(const COPYDATASTRUCT* data) {
  if (data == nullptr || data->cbData > kMaxHandOverBytes || data->lpData == nullptr) return false;
  const std::string bytes(static_cast<const char*>(data->lpData), data->cbData);
  const std::optional<std::string> terms = ReadHandOver(data->dwData, bytes);
  if (!terms || !controller_->OfferTerms(ProgramTextFromUtf8(*terms))) return false;
  PostMessageA(hwnd_, kRunTermsMessage, 0, 0);
  return true;
}

// Windows ends the session, or something asks the program to close: the tray form's unload
// steps, nothing saved, and the process ends.
void Win32TrayWindow::EndByWindows() {
  controller_->Unload();
  ui_->EndProgram();
}

}  // namespace querlo
