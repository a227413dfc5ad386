// The Import Engines window on Windows: the dialog template IDD_IMPORT_ENGINES of querlo.rc,
// run modally for the whole program. The import runs on a worker thread; its progress comes
// back as posted messages, and Cancel stops it with nothing written.
#pragma once

#include <windows.h>

#include "tray/import_controller.h"
#include "tray/tray_window.h"

namespace querlo {

class Win32ImportBox : public ImportBox {
 public:
  Win32ImportBox(HINSTANCE instance, const TrayWindow& tray);
  void ShowModal(ImportController& controller) override;
  void BringToFront() override;

 private:
  HINSTANCE instance_;
  const TrayWindow& tray_;
  HWND open_ = nullptr;
};

}  // namespace querlo
