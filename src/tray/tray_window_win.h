// The tray form on Windows: a window that is never shown. It owns the notification-area icon's
// handle and renders the popup menu; each of its messages goes to one handler of the
// TrayController.
#pragma once

#include <windows.h>
// windows.h maps MessageBox to MessageBoxA, which would rename the toolkit's method in every
// file that sees both headers.
#undef MessageBox

#include "platform/toolkit.h"
#include "tray/tray_controller.h"
#include "tray/tray_window.h"

namespace querlo {

constexpr const char* kTrayWindowClass = "QuerloTray";
constexpr const char* kTrayWindowTitle = "Querlo";
// The program's icon in the resources (querlo.rc).
constexpr int kIconResource = 1;
// Menu item ids are the items' command numbers in kMenuItems. They are also an interface for
// scripts, listed in README ("Commands from scripts"), so they never change: the window takes
// them as WM_COMMAND from any program and runs the command as though it had been chosen from
// the menu, greyed Hide included. The message's result is 1 when the command was taken, 0 when
// the tray was busy and dropped it.
// Terms handed over by another start (hand_over.h) arrive as WM_COPYDATA; taken, they run at
// this message, posted to itself, so that the sender is answered at once.
constexpr UINT kRunTermsMessage = WM_APP + 1;
constexpr UINT_PTR kTrayTimerId = 1;

class Win32TrayWindow : public TrayWindow {
 public:
  explicit Win32TrayWindow(HINSTANCE instance);
  ~Win32TrayWindow() override;
  Win32TrayWindow(const Win32TrayWindow&) = delete;
  Win32TrayWindow& operator=(const Win32TrayWindow&) = delete;

  // Creates the hidden window and routes its messages to `controller`; false when it cannot be
  // made. `ui` ends the program when Windows ends the session.
  bool Create(TrayController& controller, Ui& ui);

  WindowHandle Handle() const override;
  WindowHandle IconHandle() const override;
  void Hide() override;
  WindowHandle ActiveWindow() const override;
  std::optional<MenuItem> PopupMenu(const MenuState& state) override;
  void StartTimer(int milliseconds) override;
  void StopTimer() override;

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT Route(UINT message, WPARAM wparam, LPARAM lparam);
  void OnTrayCallback(LPARAM lparam);
  bool OnMenuCommand(UINT id);
  bool OnCopyData(const COPYDATASTRUCT* data);
  void EndByWindows();
  void LoadIconFor(int dpi);
  void ChangeDpi(int dpi);

  HINSTANCE instance_;
  HWND hwnd_ = nullptr;
  HICON icon_ = nullptr;
  UINT taskbar_created_ = 0;
  TrayController* controller_ = nullptr;
  Ui* ui_ = nullptr;
  // A choice sent as WM_COMMAND, which the next popup returns instead of showing the menu.
  std::optional<MenuItem> scripted_choice_;
};

}  // namespace querlo
