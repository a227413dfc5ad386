// The About box on Windows: a modal dialog built from an in-memory template, its controls made
// from kAboutControls, each event routed to the AboutController.
#pragma once

#include <windows.h>
// windows.h maps MessageBox to MessageBoxA, which would rename the toolkit's method in every
// file that sees both headers.
#undef MessageBox

#include "platform/toolkit.h"
#include "platform/window_system.h"
#include "tray/tray_window.h"

namespace querlo {

// The emblem in the resources (querlo.rc).
constexpr int kEmblemResource = 1;
// Control ids: labels by their place in kAboutControls, buttons by their Command1 index. None
// is IDOK or IDCANCEL, which the dialog manager sends for Enter and Esc.
constexpr int kAboutLabelIdBase = 200;
constexpr int kAboutButtonIdBase = 300;

class Win32AboutBox : public AboutBox {
 public:
  // The box is owned by the tray window, so it has no taskbar button of its own.
  Win32AboutBox(HINSTANCE instance, Ui& ui, WindowSystem& window_system, const TrayWindow& tray);
  // Loads the box afresh and returns when it has been closed. Meanwhile the program's other
  // windows are disabled.
  void ShowModal() override;

 private:
  HINSTANCE instance_;
  Ui& ui_;
  WindowSystem& window_system_;
  const TrayWindow& tray_;
};

}  // namespace querlo
