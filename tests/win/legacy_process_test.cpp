// A process without the program's manifest: its code page is the locale's legacy one, as for
// the program on Windows before 10 version 1903, where the UTF-8 code page is not in force.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>

#include "platform/controls_win.h"
#include "platform/ui_win.h"
#include "platform/window_system_win.h"
#include "tray/about_box_win.h"
#include "tray/about_layout.h"

namespace querlo {
namespace {

class NoTrayWindow : public TrayWindow {
 public:
  WindowHandle Handle() const override { return 0; }
  WindowHandle IconHandle() const override { return 0; }
  void Hide() override {}
  WindowHandle ActiveWindow() const override { return 0; }
  std::optional<MenuItem> PopupMenu(const MenuState&) override { return std::nullopt; }
};

// The box asks for the screen's width once it has set its texts: the test reads them there and
// closes the box.
class ReadingUi : public Win32Ui {
 public:
  int ScreenWidth() const override {
    HWND box = FindWindowW(L"#32770", L"About");
    if (box != nullptr && copyright_.empty()) {
      copyright_ = TextOf(box, AboutControl::Label4);
      home_page_ = TextOf(box, AboutControl::HomePage);
      PostMessageW(box, WM_CLOSE, 0, 0);
    }
    return Win32Ui::ScreenWidth();
  }
  mutable std::wstring copyright_, home_page_;

 private:
  static std::wstring TextOf(HWND box, AboutControl control) {
    for (std::size_t i = 0; i < kAboutControls.size(); ++i) {
      const AboutControlSpec& spec = kAboutControls[i];
      if (spec.control != control) continue;
      const int id = spec.kind == AboutControlKind::Button
                         ? kAboutButtonIdBase + spec.index
                         : kAboutLabelIdBase + static_cast<int>(i);
      wchar_t text[128] = {};
      GetDlgItemTextW(box, id, text, 128);
      return text;
    }
    return std::wstring();
  }
};

TEST(LegacyProcess, RunsInTheLocalesCodePage) {
  EXPECT_NE(GetACP(), static_cast<UINT>(CP_UTF8));
}

// The program's own texts are UTF-8: the copyright sign must not show as "Â©".
TEST(LegacyProcess, TheAboutBoxShowsItsTextsAsWritten) {
  ReadingUi ui;
  Win32WindowSystem window_system;
  NoTrayWindow tray;
  Win32AboutBox(GetModuleHandleW(nullptr), ui, window_system, tray).ShowModal();
  EXPECT_EQ(ui.copyright_, L"\u00a9 2026 The Querlo developers");
  EXPECT_EQ(ui.home_page_, L"Home Page");
}

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  return DefWindowProcW(window, message, w, l);
}

// The link file's texts stay in the legacy code page here, and the list gives them back in it.
TEST(LegacyProcess, ListItemsComeBackInTheCodePage) {
  WNDCLASSW window_class = {};
  window_class.lpfnWndProc = ParentProc;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = L"QuerloLegacyTest";
  RegisterClassW(&window_class);
  HWND parent = CreateWindowExW(0, L"QuerloLegacyTest", L"", WS_POPUP, 0, 0, 400, 100, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(parent, nullptr);
  {
    Win32List list;
    ASSERT_TRUE(list.Create(parent, 1, TwipsPlace{0, 0, 3000, 300}, nullptr, 200));
    const std::string category = "Caf\xe9 \x80";  // "Café €" in code page 1252
    list.Add(category);
    EXPECT_EQ(list.Item(0), category);
  }
  DestroyWindow(parent);
}

}  // namespace
}  // namespace querlo
