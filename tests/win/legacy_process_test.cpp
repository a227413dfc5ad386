// A process without the program's manifest: its code page is the locale's legacy one, as for
// the program on Windows before 10 version 1903, where the UTF-8 code page is not in force.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/controls_win.h"
#include "platform/window_system_win.h"
// After the two above, which keep windows.h from renaming the toolkit's MessageBox and the
// window system's WinHelp.
#include "../support/fakes.h"
#include "bar/query_bar.h"
#include "links/legacy_code_page_win.h"
#include "no_tray_window.h"
#include "platform/ui_win.h"
#include "tray/about_box_win.h"
#include "tray/about_layout.h"

namespace querlo {
namespace {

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

HWND CreateParent() {
  WNDCLASSW window_class = {};
  window_class.lpfnWndProc = ParentProc;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = L"QuerloLegacyTest";
  RegisterClassW(&window_class);
  return CreateWindowExW(0, L"QuerloLegacyTest", L"", WS_POPUP, 0, 0, 400, 100, nullptr, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

// The link file's texts stay in the legacy code page here, and the list gives them back in it.
TEST(LegacyProcess, ListItemsComeBackInTheCodePage) {
  HWND parent = CreateParent();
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

// The bar on fakes but for the terms box and the code page, both Windows' own.
struct LegacyBar {
  fakes::FakeUi ui;
  fakes::FakeWindowSystem windows;
  fakes::FakeSettings settings;
  fakes::FakeFiles files;
  const Win32CodePage legacy{Win32CodePage::SystemLegacyNumber()};
  Globals globals;
  fakes::FakeForm form;
  fakes::FakeList combo;
  fakes::FakeLabel label;
  Win32Text box;
  fakes::FakeButton go;
  fakes::FakeButton min;
  fakes::FakeDropDown drop_down;
  SearchHistory history{settings};
  fakes::FakeBrowser browser;
  fakes::FakeSuggestTimer suggest_timer;
  fakes::FakeSuggestTransport suggest_transport;
  fakes::FakeSuggestTimer category_timer;
  suggest::SuggestTable suggest_table{std::vector<suggest::SuggestEntry>{
      {"https://find.example/", "https://s.find.example/?q=|1|"}}};
  QueryBar bar{
      BarWidgets{form, combo, label, box, go, min, drop_down, suggest_timer, suggest_transport,
                 category_timer},
      BarServices{ui, windows, settings, files, globals, legacy, history, browser, suggest_table}};
};

// The box's text is in the code page here ("M\xFCnchen" in 1252); what leaves the program as
// UTF-8 must be converted, or the browser and the suggestion source get "M\uFFFDnchen".
TEST(LegacyProcess, TypedTermsLeaveAsUtf8ForThePrivateWindowAndTheSuggestions) {
  HWND parent = CreateParent();
  ASSERT_NE(parent, nullptr);
  {
    LegacyBar rig;
    ASSERT_TRUE(rig.box.Create(parent, 1, TwipsPlace{0, 0, 3000, 300}, nullptr));
    rig.files.files["C:\\Links\\Main.txt"] =
        "Web\r\nFinder !f|||https://find.example/?q=|1|---General search\r\n";
    rig.globals.link_file = "C:\\Links\\Main.txt";
    rig.globals.suggest = true;
    rig.settings.values[{"System", "ontop"}] = "False";
    rig.bar.Load();

    SetWindowTextW(rig.box.hwnd(), L"!f M\u00fcnchen");
    ASSERT_NE(rig.box.Text(), "!f M\xC3\xBCnchen") << "the box gives UTF-8 here";
    rig.bar.OnTextChange();
    ASSERT_GT(rig.suggest_timer.running_ms, 0) << "no suggestion request was prepared";
    rig.bar.OnSuggestTimer();
    ASSERT_EQ(rig.suggest_transport.started.size(), 1u);
    EXPECT_EQ(rig.suggest_transport.started[0].second, "https://s.find.example/?q=M%C3%BCnchen");

    rig.browser.open_command = R"("C:\Apps\chrome.exe" --single-argument %1)";
    rig.bar.OnGoClick(true);
    ASSERT_EQ(rig.browser.started.size(), 1u) << "no private window was started";
    EXPECT_EQ(rig.browser.started[0].second,
              R"("C:\Apps\chrome.exe" --incognito "https://find.example/?q=M)"
              "\xC3\xBC"
              R"(nchen")");
  }
  DestroyWindow(parent);
}

}  // namespace
}  // namespace querlo
