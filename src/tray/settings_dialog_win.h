// The Settings window on Windows: the dialog template IDD_SETTINGS of querlo.rc, run modally
// for the whole program; each of its messages goes to one handler, which hands the values to
// the SettingsController.
#pragma once

#include <windows.h>

#include "browsers/browser_editor_win.h"
#include "tray/settings_controller.h"
#include "tray/tray_window.h"

namespace querlo {

constexpr const char* kSettingsCaption = "Querlo Settings";

class Win32SettingsBox : public SettingsBox {
 public:
  // `browsers`: the editor the Browsers... button opens; null: the button does nothing.
  Win32SettingsBox(HINSTANCE instance, const TrayWindow& tray,
                   browsers::Win32BrowserEditorBox* browsers = nullptr);
  void ShowModal(SettingsController& controller) override;
  void BringToFront() override;

 private:
  HINSTANCE instance_;
  const TrayWindow& tray_;
  browsers::Win32BrowserEditorBox* browsers_;
  HWND open_ = nullptr;
};

}  // namespace querlo
