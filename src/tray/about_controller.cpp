/*
 * Fills in and centres the box once, then turns each button press or close into an unload,
 * reaching the dialog only through AboutWindow.
 */
#include "tray/about_controller.h"

#include "build_settings.h"
#include "platform/twips.h"

namespace querlo {

std::string CopyrightLine() {
  return "\u00a9" + std::string(kCopyrightText);
}

AboutController::AboutController(AboutWindow& window, Ui& ui, WindowSystem& window_system,
                                 WindowHandle tray_icon)
    : window_(window), ui_(ui), window_system_(window_system), tray_icon_(tray_icon) {}

void AboutController::Load() {
  window_.SetIcon(tray_icon_);
  window_.SetText(AboutControl::Label4, CopyrightLine());
  window_.SetText(AboutControl::Label5, kSupportText);
  // Centred by the inner size, so the frame sits a little right of and below the exact centre.
  const double left = (ui_.ScreenWidth() - window_.InnerWidth()) / 2.0;
  // Dividing by 2.0 keeps the half twip for the rounding: 15360 high with 2655 inside gives
  // 6352.5, which becomes 6352, the even neighbour.
  const double top = (ui_.ScreenHeight() - window_.InnerHeight()) / 2.0;
  window_.Move(static_cast<int>(RoundHalfEven(left)), static_cast<int>(RoundHalfEven(top)));
}

void AboutController::OnCommandClick(int index) {
  if (index == kHomePageButton) {
    window_system_.ShellOpen(window_.Handle(), kHomePageAddress);
    ui_.PumpEvents();
  }
  // Comes last because it destroys the box, whose handle ShellOpen takes above.
  window_.Unload();
}

void AboutController::OnClose() {
  window_.Unload();
}

}  // namespace querlo
