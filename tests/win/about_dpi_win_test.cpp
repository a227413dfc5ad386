// The About box when its monitor's DPI changes: opened at the DPI it started at, then told by
// WM_DPICHANGED that it now shows at 144 (150 %), its inner area, every control's rectangle
// and every font are those of its figures in twips at 144.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <sstream>
#include <string>

#include "no_tray_window.h"
#include "platform/controls_win.h"
#include "platform/twips.h"
#include "platform/twips_win.h"
#include "platform/ui_win.h"
#include "platform/window_system_win.h"
#include "tray/about_box_win.h"
#include "tray/about_layout.h"

namespace querlo {
namespace {

constexpr int kNewDpi = 144;

int P(int twips) {
  return TwipsToPixels(twips, TwipsPerPixelFor(kNewDpi));
}

// What the box shows after the change, one line a difference from its figures at 144.
std::string Differences(HWND box) {
  std::ostringstream out;
  RECT inner = {0, 0, 0, 0};
  GetClientRect(box, &inner);
  if (inner.right != P(kAboutWidth) || inner.bottom != P(kAboutHeight))
    out << "inner area " << inner.right << "x" << inner.bottom << "\n";
  for (std::size_t i = 0; i < kAboutControls.size(); ++i) {
    const AboutControlSpec& spec = kAboutControls[i];
    if (spec.kind == AboutControlKind::Picture) continue;
    const int id = spec.kind == AboutControlKind::Button ? kAboutButtonIdBase + spec.index
                                                         : kAboutLabelIdBase + static_cast<int>(i);
    HWND control = GetDlgItem(box, id);
    RECT seen = {0, 0, 0, 0};
    GetWindowRect(control, &seen);
    MapWindowPoints(HWND_DESKTOP, box, reinterpret_cast<POINT*>(&seen), 2);
    const RECT wanted = {P(spec.left), P(spec.top), P(spec.left) + P(spec.width),
                         P(spec.top) + P(spec.height)};
    if (!EqualRect(&seen, &wanted)) {
      out << spec.name << " at " << seen.left << "," << seen.top << "-" << seen.right << ","
          << seen.bottom << "\n";
    }
    LOGFONTA font = {};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)), sizeof font,
               &font);
    const double points = spec.font != nullptr ? spec.font_points : 8.25;
    if (font.lfHeight != -FontPixels(points, kNewDpi))
      out << spec.name << " font " << font.lfHeight << "\n";
  }
  return out.str();
}

// The box asks for the screen's width once it is built: the change arrives there, and the box
// is closed once it has been looked at.
class ChangingUi : public Win32Ui {
 public:
  int ScreenWidth() const override {
    HWND box = FindWindowW(L"#32770", L"About");
    if (box != nullptr && !seen_) {
      RECT outer = {0, 0, 0, 0};
      GetWindowRect(box, &outer);
      const int dpi = DrawingDpi(box);
      RECT suggested = {outer.left, outer.top,
                        outer.left + MulDiv(outer.right - outer.left, kNewDpi, dpi),
                        outer.top + MulDiv(outer.bottom - outer.top, kNewDpi, dpi)};
      SendMessageA(box, kDpiChangedMessage, MAKEWPARAM(kNewDpi, kNewDpi),
                   reinterpret_cast<LPARAM>(&suggested));
      seen_ = Differences(box);
      PostMessageW(box, WM_CLOSE, 0, 0);
    }
    return Win32Ui::ScreenWidth();
  }
  mutable std::optional<std::string> seen_;
};

TEST(AboutDpi, TheBoxTakesItsFiguresAt144) {
  ChangingUi ui;
  Win32WindowSystem window_system;
  NoTrayWindow tray;
  Win32AboutBox(GetModuleHandleW(nullptr), ui, window_system, tray).ShowModal();
  ASSERT_TRUE(ui.seen_.has_value()) << "the box never asked for the screen's width";
  EXPECT_EQ(*ui.seen_, "");
}

}  // namespace
}  // namespace querlo
