// The Add Engine window on Windows: the dialog template IDD_ADD_ENGINE of querlo.rc, run
// modally for the whole program; each of its messages goes to one handler, which hands the
// texts to the AddEngineController. The look-up runs on a worker thread.
#pragma once

#include <windows.h>
// windows.h maps MessageBox to MessageBoxA, which would rename the toolkit's method in every
// file that sees both headers.
#undef MessageBox

#include "platform/toolkit.h"
#include "tray/add_engine_controller.h"
#include "tray/tray_window.h"

namespace querlo {

class Win32AddEngineBox : public AddEngineBox {
 public:
  Win32AddEngineBox(HINSTANCE instance, Ui& ui, const TrayWindow& tray);
  void ShowModal(AddEngineController& controller) override;
  void BringToFront() override;

 private:
  HINSTANCE instance_;
  Ui& ui_;
  const TrayWindow& tray_;
  HWND open_ = nullptr;
};

}  // namespace querlo
