// What the tray controller needs of its own (never shown) window and of the About box. The
// Windows front end implements both; the tests use recording fakes.
#pragma once

#include <optional>

#include "platform/types.h"
#include "tray/tray_menu.h"

namespace querlo {

class TrayWindow {
 public:
  virtual ~TrayWindow() = default;
  virtual WindowHandle Handle() const = 0;
  // The 32x32 magnifying-glass icon: the tray icon and the About box's window icon.
  virtual WindowHandle IconHandle() const = 0;
  virtual void Hide() = 0;
  // The program's active window, or 0 when none of its windows is active.
  virtual WindowHandle ActiveWindow() const = 0;
  // Pops the menu up at the mouse pointer with its right edge there, rendered from kMenuItems
  // and `state`, and waits until it closes. Returns the chosen item, or nothing when the menu
  // was dismissed. The controller runs the chosen command itself before its notification
  // handler returns, so the front end must not dispatch it again.
  virtual std::optional<MenuItem> PopupMenu(const MenuState& state) = 0;
  // The window's one timer: TrayController::OnTimer every `milliseconds` until it is stopped.
  // Starting it again restarts it.
  virtual void StartTimer(int milliseconds) = 0;
  virtual void StopTimer() = 0;
};

// The About box as the tray sees it: shown modally, loaded afresh each time; returns once the
// box has been closed by either button or its close box.
class AboutBox {
 public:
  virtual ~AboutBox() = default;
  virtual void ShowModal() = 0;
};

}  // namespace querlo
