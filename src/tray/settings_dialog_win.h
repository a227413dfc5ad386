// The Settings window on Windows: the dialog template IDD_SETTINGS of querlo.rc, run modally
// for the whole program; each of its messages goes to one handler, which hands the values to
// the SettingsController.
#pragma once

#include <windows.h>

#include "tray/settings_controller.h"
#include "tray/tray_window.h"

namespace querlo {

constexpr const char* kSettingsCaption = "Querlo Settings";

class Win32SettingsBox : public SettingsBox {
 public:
  Win32SettingsBox(HINSTANCE instance, const TrayWindow& tray);
  void ShowModal(SettingsController& controller) override;
  void BringToFront() override;

 private:
  HINSTANCE instance_;
  const TrayWindow& tray_;
  HWND open_ = nullptr;
};

}  // namespace querlo
