// The query bar when its monitor's DPI changes: laid out at the DPI it started at, then told by
// WM_DPICHANGED that it now shows at 144 (150 %), every control's rectangle and font are those
// of the layout at 144, worked out here from the layout's figures in twips.
#include <gtest/gtest.h>
#include <windows.h>

// Straight after windows.h: they take back the names that its macros would give the
// interfaces' members.
#include "platform/ui_win.h"
#include "platform/window_system_win.h"

#include <memory>
#include <string>

#include "bar/bar_window_win.h"
#include "globals.h"
#include "links/legacy_code_page_win.h"
#include "platform/default_browser_win.h"
#include "platform/file_system_win.h"
#include "platform/twips.h"
#include "platform/twips_win.h"
#include "settings/settings_registry_win.h"
#include "suggest/suggest_table.h"

namespace querlo {
namespace {

constexpr int kNewDpi = 144;
constexpr double kNewTwipsPerPixel = 10;

// Twips to pixels and back at 144 DPI, as the bar converts.
int P(int twips) {
  return TwipsToPixels(twips, kNewTwipsPerPixel);
}
int T(int pixels) {
  return PixelsToTwips(pixels, kNewTwipsPerPixel);
}

// A control's place within the bar's inner area.
RECT Place(HWND bar, HWND control) {
  RECT rect = {0, 0, 0, 0};
  GetWindowRect(control, &rect);
  MapWindowPoints(HWND_DESKTOP, bar, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

struct Expected {
  const char* name;
  int id;                        // 0: the bar itself
  int left, top, width, height;  // height -1: the list's, which its font decides
};

void ExpectPlace(HWND bar, const Expected& e) {
  RECT seen = {0, 0, 0, 0};
  if (e.id == 0) {
    GetWindowRect(bar, &seen);
  } else {
    seen = Place(bar, GetDlgItem(bar, e.id));
  }
  EXPECT_EQ(seen.left, e.left) << e.name << " left";
  EXPECT_EQ(seen.top, e.top) << e.name << " top";
  EXPECT_EQ(seen.right - seen.left, e.width) << e.name << " width";
  if (e.height >= 0) {
    EXPECT_EQ(seen.bottom - seen.top, e.height) << e.name << " height";
  }
}

LONG FontHeight(HWND control) {
  LOGFONTA font = {};
  const auto handle = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
  if (handle == nullptr || GetObjectA(handle, sizeof font, &font) == 0) return 0;
  return font.lfHeight;
}

// The size of a control's text in its own font, access-key marks left out; `stand_in` for a
// box whose text is empty.
SIZE TextSize(HWND control, const std::string& stand_in) {
  char text[256] = "";
  GetWindowTextA(control, text, sizeof text);
  if (text[0] == '\0') lstrcpynA(text, stand_in.c_str(), sizeof text);
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
  RECT size = {0, 0, 0, 0};
  DrawTextA(dc, text, -1, &size, DT_CALCRECT | DT_SINGLELINE);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return SIZE{size.right, size.bottom};
}

class BarDpi : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = BarWindow::Create(services_);
    ASSERT_NE(window_, nullptr);
    bar_ = window_->hwnd();
  }
  void TearDown() override {
    if (window_) window_->Close();
  }

  // Tells the bar that its monitor is now at 144 DPI, suggesting its rectangle scaled from its
  // top-left corner, as Windows does.
  RECT ChangeTo144() {
    RECT old = {0, 0, 0, 0};
    GetWindowRect(bar_, &old);
    const int dpi = DrawingDpi(bar_);
    RECT suggested = {old.left, old.top, old.left + MulDiv(old.right - old.left, kNewDpi, dpi),
                      old.top + MulDiv(old.bottom - old.top, kNewDpi, dpi)};
    SendMessageA(bar_, kDpiChangedMessage, MAKEWPARAM(kNewDpi, kNewDpi),
                 reinterpret_cast<LPARAM>(&suggested));
    return suggested;
  }

  // Each control's font is the bar's at 144, and its text fits inside it.
  void ExpectFonts() {
    for (int id : {kComboId, kLabelId, kQueryTextId, kGoId, kMinId}) {
      HWND control = GetDlgItem(bar_, id);
      EXPECT_EQ(FontHeight(control), -FontPixels(8.25, kNewDpi)) << "control " << id;
      const SIZE text = TextSize(control, "Querlo Home Page");
      RECT inner = {0, 0, 0, 0};
      GetClientRect(control, &inner);
      EXPECT_LE(text.cx, inner.right) << "control " << id;
      EXPECT_LE(text.cy, inner.bottom) << "control " << id;
    }
  }

  Globals globals_;
  Win32Ui ui_;
  Win32WindowSystem windows_;
  RegistrySettingsStore settings_;
  Win32FileSystem files_;
  Win32CodePage legacy_{Win32CodePage::SystemLegacyNumber()};
  SearchHistory history_{settings_};
  Win32DefaultBrowser browser_;
  suggest::SuggestTable suggest_table_;
  BarServices services_{ui_,     windows_, settings_, files_,        globals_,
                        legacy_, history_, browser_,  suggest_table_};
  std::shared_ptr<BarWindow> window_;
  HWND bar_ = nullptr;
};

TEST_F(BarDpi, TheHorizontalStripTakesTheLayoutAt144) {
  window_->Controller().LayoutHorizontal();
  ASSERT_EQ(DrawingDpi(bar_), SystemDpi());
  const RECT suggested = ChangeTo144();
  ASSERT_EQ(DrawingDpi(bar_), kNewDpi);

  RECT area = {0, 0, 0, 0};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  RECT client = {0, 0, 0, 0};
  GetClientRect(bar_, &client);
  const RECT combo = Place(bar_, GetDlgItem(bar_, kComboId));
  const RECT label = Place(bar_, GetDlgItem(bar_, kLabelId));
  const RECT go = Place(bar_, GetDlgItem(bar_, kGoId));
  const int label_left = T(combo.left) + T(combo.right - combo.left) + 15;
  const int go_left = T(client.right) - (T(go.right - go.left) + 15) - 75;
  const int text_left = T(label.left) + T(label.right - label.left) + 15;
  const Expected expected[] = {
      // Where Windows put it, as wide as the work area and as high as the layout says.
      {"bar", 0, suggested.left, suggested.top, P(T(area.right) - T(suggested.left)), P(475)},
      {"Combo1", kComboId, P(75), P(75), P(3800), -1},
      {"Label1", kLabelId, P(label_left), P(75), P(2900), P(315)},
      {"btnGo", kGoId, P(go_left), P(75), P(500), P(315)},
      {"txtQuery", kQueryTextId, P(text_left), P(75), P(T(go.left) - 15 - T(P(text_left))), P(315)},
  };
  for (const Expected& e : expected) ExpectPlace(bar_, e);
  ExpectFonts();
}

TEST_F(BarDpi, TheBoxTakesTheLayoutAt144) {
  window_->Controller().LayoutBoxed();
  const RECT suggested = ChangeTo144();

  const RECT label = Place(bar_, GetDlgItem(bar_, kLabelId));
  const RECT text = Place(bar_, GetDlgItem(bar_, kQueryTextId));
  const RECT combo = Place(bar_, GetDlgItem(bar_, kComboId));
  const int height = T(combo.top) + T(combo.bottom - combo.top) + 75;
  const Expected expected[] = {
      {"bar", 0, suggested.left, suggested.top, P(4000), P(height)},
      {"Label1", kLabelId, P(75), P(75), P(3300), P(315)},
      {"btnD", kMinId, P(3390), P(75), P(535), P(315)},
      {"txtQuery", kQueryTextId, P(75), P(T(label.top) + 330), P(3300), P(315)},
      {"btnGo", kGoId, P(3390), P(T(text.top)), P(535), P(315)},
      {"Combo1", kComboId, P(75), P(T(text.top) + 330), P(3875), -1},
  };
  for (const Expected& e : expected) ExpectPlace(bar_, e);
  ExpectFonts();
  // The list's closed field follows its new font: taller than the font itself.
  EXPECT_GT(combo.bottom - combo.top, FontPixels(8.25, kNewDpi));
}

}  // namespace
}  // namespace querlo
