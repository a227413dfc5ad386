// A tray window that is not there, for the tests that open a dialog of the tray (the About box,
// the Settings window) on its own: it owns nothing and its timer never fires.
#pragma once

#include <optional>

#include "tray/tray_window.h"

namespace querlo {

class NoTrayWindow : public TrayWindow {
 public:
  WindowHandle Handle() const override { return 0; }
  WindowHandle IconHandle() const override { return 0; }
  void Hide() override {}
  WindowHandle ActiveWindow() const override { return 0; }
  std::optional<MenuItem> PopupMenu(const MenuState&) override { return std::nullopt; }
  void StartTimer(int) override {}
  void StopTimer() override {}
};

}  // namespace querlo
